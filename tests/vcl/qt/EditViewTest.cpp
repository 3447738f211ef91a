// A field's scrolled view held against Qt's own line edit holding the same
// text in the same font at the same size: after each step of a case, the
// same pixels, the same caret box, and a click at every x of the field (and
// past its edges) landing on the same caret position.

#include "tests/support/CaseName.h"
#include "vcl/qt/edit/EditWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

// One step both fields take: a key (with modifiers, `Times` over), text
// typed, or a click at an x of the field.
struct TStep {
    enum { Key, Type, Click } Kind = Key;
    Qt::Key Code = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    int Times = 1;
    const char* Typed = "";
    int X = 0;
};

TStep Press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {TStep::Key, key, modifiers, times};
}
TStep Type(const char* text) { return {TStep::Type, Qt::Key_unknown, Qt::NoModifier, 1, text}; }
TStep ClickAt(int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {TStep::Click, Qt::Key_unknown, modifiers, 1, "", x};
}

std::string Times(const std::string& unit, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

struct TViewCase {
    const char* Name;
    std::string Text;
    std::vector<TStep> Steps;
};

const TViewCase ViewCases[] = {
    {"PatternEndThenHome", Times("1112323234124124", 8), {Press(Qt::Key_End), Press(Qt::Key_Home), Press(Qt::Key_End)}},
    {"CaretWalksOutOfTheViewBothWays",
     Times("1112323234124124", 6),
     {Press(Qt::Key_Right, 60), Press(Qt::Key_Left, 20), Press(Qt::Key_Right, 10), Press(Qt::Key_End),
      Press(Qt::Key_Left, 75)}},
    {"ClicksInAScrolledField",
     Times("1112323234124124", 6),
     {Press(Qt::Key_End), ClickAt(0), ClickAt(3), ClickAt(14), ClickAt(500), ClickAt(1003), ClickAt(1012),
      ClickAt(1016), ClickAt(700, Qt::ShiftModifier)}},
    {"DeletingAtTheEndKeepsItAtTheRightEdge",
     Times("1112323234124124", 6),
     {Press(Qt::Key_End), Press(Qt::Key_Backspace, 7), Press(Qt::Key_Left, 30), Press(Qt::Key_Delete, 40)}},
    {"TypingPastTheRightEdge", Times("123", 16), {Press(Qt::Key_End), Type("4444444444"), Press(Qt::Key_Home)}},
    {"SelectionShownScrolled",
     Times("1112323234124124", 6),
     {Press(Qt::Key_End), Press(Qt::Key_Home, 1, Qt::ShiftModifier), Press(Qt::Key_End, 1, Qt::ShiftModifier),
      Press(Qt::Key_Left, 40, Qt::ShiftModifier)}},
    {"WordsOfManyWidths",
     Times("Wavy AVA fill, iiii WWWW m\u00E9lange \u00E6on; ", 5),
     {Press(Qt::Key_End), ClickAt(11), ClickAt(611), Press(Qt::Key_Left, 33), Press(Qt::Key_Home), ClickAt(1016),
      Press(Qt::Key_Right, 25)}},
    {"AccentsAndEmoji",
     Times("e\u0301a\u0301 \U0001F600\U0001F44D\U0001F3FD x", 12),
     {Press(Qt::Key_End), Press(Qt::Key_Left, 9), ClickAt(400), Press(Qt::Key_Home)}},
    {"TextThatFitsAfterAll", Times("12", 30), {Press(Qt::Key_End), Press(Qt::Key_Backspace, 20), Press(Qt::Key_Home)}},
};

// Both fields as the program's pattern field is (1017 x 45, a 32-pixel sans
// serif), in one active window; neither has the focus, so that neither
// blinks a caret into its pixels.
class TEditViewTest : public ::testing::TestWithParam<TViewCase> {
protected:
    void SetUp() override
    {
        Window_.resize(1045, 200);
        QFont font(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(32);
        for (QWidget* field : {static_cast<QWidget*>(Field_), static_cast<QWidget*>(Qt_)}) {
            field->setFont(font);
            field->setFocusPolicy(Qt::NoFocus);
        }
        Field_->setGeometry(0, 10, 1017, 45);
        Qt_->setGeometry(0, 100, 1017, 45);
        Window_.show();
        Window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window_));
    }

    // Qt's line edit places its view when it paints, so it paints after
    // every step, as it does on screen.
    void Take(const TStep& step)
    {
        for (QWidget* field : {static_cast<QWidget*>(Field_), static_cast<QWidget*>(Qt_)}) {
            switch (step.Kind) {
            case TStep::Key:
                for (int i = 0; i < step.Times; ++i)
                    QTest::keyClick(field, step.Code, step.Modifiers);
                break;
            case TStep::Type: QTest::keyClicks(field, QString::fromUtf8(step.Typed)); break;
            case TStep::Click:
                QTest::mouseClick(field, Qt::LeftButton, step.Modifiers, QPoint(step.X, field->height() / 2));
                break;
            }
        }
        Qt_->repaint();
    }

    void ExpectAlike(const std::string& after)
    {
        ASSERT_EQ(Field_->Text(), Qt_->text()) << after;
        EXPECT_EQ(Field_->CursorPosition(), Qt_->cursorPosition()) << after;
        EXPECT_EQ(Field_->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
                  Qt_->inputMethodQuery(Qt::ImCursorRectangle).toRect())
            << "the caret box, " << after;
        int differing = 0;
        for (int x = -30; x < Field_->width() + 30; ++x) {
            const qsizetype ours = Field_->PositionAt(x);
            const int qts = Qt_->cursorPositionAt(QPoint(x, Qt_->height() / 2));
            if (ours != qts && differing++ < 3)
                ADD_FAILURE() << "a click at x " << x << " lands at " << ours << ", Qt's at " << qts << ", " << after;
        }
        EXPECT_EQ(differing, 0) << after;
        const QImage ours = Field_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage qts = Qt_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(ours.size(), qts.size());
        // Qt's line edit inverts its caret's column over a selection even
        // without the focus; the caret's place is held alike above.
        const QRect caret = Qt_->inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(5, 0, -4, 0);
        int columns = 0;
        int first = -1;
        for (int x = 0; x < ours.width(); ++x) {
            const int logical = static_cast<int>(x / ours.devicePixelRatio());
            if (logical >= caret.left() && logical <= caret.right())
                continue;
            bool same = true;
            for (int y = 0; y < ours.height() && same; ++y)
                same = ours.pixel(x, y) == qts.pixel(x, y);
            if (!same && columns++ == 0)
                first = x;
        }
        EXPECT_EQ(columns, 0) << "columns of pixels differ, the first at x " << first << ", " << after;
    }

    QWidget Window_;
    Vcl::TEditWidget* Field_ = new Vcl::TEditWidget(&Window_);
    QLineEdit* Qt_ = new QLineEdit(&Window_);
};

TEST_P(TEditViewTest, ShowsClicksAndPlacesTheCaretAsQtsLineEdit)
{
    const QString text = QString::fromStdString(GetParam().Text);
    Field_->SetText(text);
    Qt_->setText(text);
    Qt_->setCursorPosition(0); // the program's text is shown from its start
    Qt_->repaint();
    ExpectAlike("at the start");
    for (std::size_t i = 0; i < GetParam().Steps.size(); ++i)
        ExpectAlike((Take(GetParam().Steps[i]), "after step " + std::to_string(i + 1)));
}

INSTANTIATE_TEST_SUITE_P(View, TEditViewTest, ::testing::ValuesIn(ViewCases), TestSupport::CaseName);

// A menu asked for from the keyboard (the Menu key, which Qt turns into a
// request to the window) opens where it would over Qt's line edit in the
// same state: at the centre of the caret's box, in a scrolled field too.
TEST_F(TEditViewTest, KeyboardMenuOpensWhereQtsLineEditsWould)
{
    const QString text = QString::fromStdString(Times("1112323234124124", 6));
    Field_->SetText(text);
    Qt_->setText(text);
    Qt_->setCursorPosition(0);
    struct TCatch : QObject {
        QPoint At;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::ContextMenu)
                return false;
            At = static_cast<QContextMenuEvent*>(event)->pos();
            return true; // no menu to close again
        }
    } ours, qts;
    Field_->installEventFilter(&ours);
    Qt_->installEventFilter(&qts);
    const auto openAt = [&](QWidget& field, TCatch& caught) {
        field.setFocusPolicy(Qt::StrongFocus);
        field.setFocus();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1), Window_.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(Window_.windowHandle(), &request);
        field.setFocusPolicy(Qt::NoFocus);
        return caught.At;
    };
    for (const TStep& step : {Press(Qt::Key_Right, 3), Press(Qt::Key_End), Press(Qt::Key_Left, 70)}) {
        Take(step);
        const QPoint at = openAt(*Field_, ours);
        EXPECT_EQ(at, openAt(*Qt_, qts));
        EXPECT_NE(at, Field_->rect().center()) << "not the field's centre";
    }
}

} // namespace
