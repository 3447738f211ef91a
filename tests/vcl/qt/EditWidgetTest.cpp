// A bare field as a user works it, without the program's window: a
// mebibyte answered like a word, caret and selection by key and mouse, undo,
// the clipboard, an input method and assistive technology; and the field
// showing whatever change its text goes through.

#include "tests/support/CaseName.h"
#include "vcl/qt/edit/EditWidget.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

// A field as the program's pattern field is (1017 x 45, a 32-pixel sans
// serif), in a window of its own, shown and active, the field focused.
class TEditWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window_.resize(1045, 120);
        QFont font(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(32);
        Field_->setFont(font);
        Field_->setGeometry(0, 64, 1017, 45);
        Window_.show();
        Window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window_));
        Field_->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Field_);
    }

    Vcl::TEditWidget& Field() { return *Field_; }
    // The text as UTF-8, as the program puts it in and reads it back.
    void SetText(const std::string& text) { Field_->SetText(QString::fromStdString(text)); }
    std::string Text() const { return Field_->Text().toStdString(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(Field_, key, modifiers); }
    void ClickAt(qreal x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(Field_, Qt::LeftButton, modifiers, QPoint(static_cast<int>(x), Field_->height() / 2));
    }
    // The field places its view as it paints, as Qt's line edit does: what
    // these say is what the screen shows once the field is painted.
    // Whether the caret is drawn inside the field.
    bool CaretInside()
    {
        Field_->repaint();
        return Field_->rect().contains(Field_->CursorRect());
    }
    // Where the text shown starts.
    qsizetype ViewStart()
    {
        Field_->repaint();
        return Field_->ViewStart();
    }

private:
    QWidget Window_;
    Vcl::TEditWidget* Field_ = new Vcl::TEditWidget(&Window_);
};

// `unit` repeated up to `size` bytes of UTF-8, whole units only.
std::string Repeated(std::string_view unit, std::size_t size)
{
    std::string text;
    text.reserve(size);
    while (text.size() + unit.size() <= size)
        text += unit;
    return text;
}

struct TBigText {
    const char* Name;
    std::string Unit;
};

const TBigText BigTexts[] = {
    {"Pattern", "1112323234124124"},
    {"DigitsAmongHebrewLetters", "12\u05D034\u05D1"},
    {"ArabicJoined", "\u0628\u0628\u0628 1"},
    {"CombiningMarksAlone", "\u0301"},
    {"Emoji", "\U0001F600"},
    {"LineBreaksAndControls", "1\n2\r\t\x01"},
};

class TBigTextTest : public TEditWidgetTest, public ::testing::WithParamInterface<TBigText> {};

// Click, a key at the end, selecting all of it, copying, deleting, undo and
// redo: the whole text read back after each, caret in the field.
TEST_P(TBigTextTest, MebibyteTakesClicksKeysSelectionClipboardAndUndo)
{
    const std::string big = Repeated(GetParam().Unit, std::size_t{1} << 20);
    SetText(big);
    ASSERT_TRUE(Text() == big);
    EXPECT_EQ(ViewStart(), 0);

    ClickAt(Field().width() / 2.0);
    EXPECT_GT(Field().CursorPosition(), 0) << "the click puts the caret into the text";
    EXPECT_LT(Field().CursorPosition(), Vcl::TEditWidget::MostShownCharacters + 2);
    EXPECT_TRUE(CaretInside());

    Key(Qt::Key_End);
    QTest::keyClicks(&Field(), "4");
    const std::string typed = big + "4";
    EXPECT_TRUE(Text() == typed) << "typed at the end";
    EXPECT_EQ(Field().CursorPosition(), Field().Text().size());
    EXPECT_GT(ViewStart(), 0) << "the view follows the caret to the end";
    EXPECT_TRUE(CaretInside());

    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Field().SelectionEnd() - Field().SelectionStart(), Field().Text().size());
    EXPECT_EQ(ViewStart(), 0);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdString() == typed) << "copied whole";

    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Text() == typed) << "undo brings the whole text back";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Text() == big) << "and takes the typed key back";
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Text() == typed) << "redo";

    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Text() == typed) << "pasted over itself";
    Field().repaint();
}

INSTANTIATE_TEST_SUITE_P(Big, TBigTextTest, ::testing::ValuesIn(BigTexts), TestSupport::CaseName);

// A field too narrow to show a character still keeps and takes its text.
TEST_F(TEditWidgetTest, FieldOfNoWidthTakesAMebibyte)
{
    Field().resize(0, Field().height());
    const std::string big = Repeated("12", std::size_t{1} << 20);
    SetText(big);
    Key(Qt::Key_End);
    QTest::keyClicks(&Field(), "3");
    EXPECT_TRUE(Text() == big + "3");
    Field().repaint();
}

TEST_F(TEditWidgetTest, ControlCharactersShowAsSpacesOnOneLine)
{
    SetText("12\n34\u2028"
            "5");
    EXPECT_EQ(Text(), "12\n34\u2028"
                      "5");
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(Field().CharacterRect(i).top(), Field().CharacterRect(0).top()) << "character " << i;
        EXPECT_GT(Field().CharacterRect(i).left(), Field().CharacterRect(i - 1).left()) << "character " << i;
    }
}

TEST_F(TEditWidgetTest, MousePlacesSelectsAndExtends)
{
    SetText("12 345 6789");
    const QRect four = Field().CharacterRect(4);
    ClickAt(four.left() + 1);
    EXPECT_EQ(Field().CursorPosition(), 4) << "a click near a character's left edge puts the caret before it";

    ClickAt(Field().CharacterRect(9).left() + 1, Qt::ShiftModifier);
    EXPECT_EQ(Field().SelectedText(), "45 67") << "Shift and a click extend from the caret";

    QTest::mouseDClick(&Field(), Qt::LeftButton, {}, four.center());
    EXPECT_EQ(Field().SelectedText(), "345") << "a double click selects the word";

    QTest::mousePress(&Field(), Qt::LeftButton, {}, Field().CharacterRect(0).center() - QPoint(2, 0));
    QTest::mouseMove(&Field(), Field().CharacterRect(5).center() + QPoint(4, 0));
    QTest::mouseRelease(&Field(), Qt::LeftButton, {}, Field().CharacterRect(5).center() + QPoint(4, 0));
    EXPECT_EQ(Field().SelectedText(), "12 345") << "a drag selects what it passes";
}

TEST_F(TEditWidgetTest, KeysMoveByCharacterAndWordAndSelect)
{
    SetText("one two  e\u0301x");
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Field().CursorPosition(), 4) << "to the next word's start";
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Field().CursorPosition(), 9);
    Key(Qt::Key_Right);
    EXPECT_EQ(Field().CursorPosition(), 11) << "a letter with its accent is one step";
    Key(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Field().SelectedText(), "e\u0301");
    Key(Qt::Key_Left);
    EXPECT_FALSE(Field().HasSelection()) << "Left drops the selection";
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), "one two  e\u0301") << "Backspace takes one character";
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), "one two  e") << "the accent alone";
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Text(), "two  e");
}

TEST_F(TEditWidgetTest, UndoTakesBackWhatWasTypedInOneGo)
{
    SetText("12");
    Key(Qt::Key_End);
    QTest::keyClicks(&Field(), "345");
    Key(Qt::Key_Left);
    QTest::keyClicks(&Field(), "x");
    EXPECT_EQ(Text(), "1234x5");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "12345") << "moving the caret ends a typed run";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "12");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "12") << "a text the program set is not undone";
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), "12345");
}

TEST_F(TEditWidgetTest, InputMethodComposesCommitsAndIsToldOfABoundedStretch)
{
    SetText("1234");
    Key(Qt::Key_End);
    QInputMethodEvent compose(QStringLiteral("x"), {{QInputMethodEvent::Cursor, 1, 1, QVariant()}});
    QCoreApplication::sendEvent(&Field(), &compose);
    EXPECT_EQ(Text(), "1234") << "what is being composed is not text yet";
    EXPECT_GT(Field().CursorRect().left(), Field().CharacterRect(3).right()) << "the caret follows the composition";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u05D1"));
    QCoreApplication::sendEvent(&Field(), &commit);
    EXPECT_EQ(Text(), "1234\u05D1");

    const std::string big = Repeated("1234", std::size_t{1} << 20);
    SetText(big);
    Field().SetCursorPosition(qsizetype{1} << 19);
    const QString surrounding = Field().inputMethodQuery(Qt::ImSurroundingText).toString();
    const int at = Field().inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_LE(surrounding.size(), 2 * Vcl::TEditWidget::MostSurroundingCharacters);
    EXPECT_EQ(surrounding.mid(at, 8), Field().Text().mid(qsizetype{1} << 19, 8));
    EXPECT_EQ(surrounding.left(at).size(), Vcl::TEditWidget::MostSurroundingCharacters);
}

TEST_F(TEditWidgetTest, AssistiveTechnologyReadsAndEditsTheText)
{
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&Field());
    ASSERT_NE(field, nullptr);
    QAccessibleTextInterface* text = field->textInterface();
    QAccessibleEditableTextInterface* editable = field->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_TRUE(field->state().editable);

    SetText("12 345");
    EXPECT_EQ(field->text(QAccessible::Value), "12 345");
    EXPECT_EQ(text->characterCount(), 6);
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(4, QAccessible::WordBoundary, &start, &end), "345");
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(text->textAtOffset(1, QAccessible::CharBoundary, &start, &end), "2");
    text->setSelection(0, 0, 2);
    EXPECT_EQ(Field().SelectedText(), "12");
    editable->replaceText(0, 2, QStringLiteral("7"));
    EXPECT_EQ(Text(), "7 345");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "12 345") << "an edit by assistive technology is undone like any";

    const std::string big = Repeated("12", std::size_t{1} << 20);
    SetText(big);
    EXPECT_EQ(text->characterCount(), 1 << 20);
    text->setCursorPosition(1 << 20);
    EXPECT_EQ(Field().CursorPosition(), 1 << 20);
    EXPECT_TRUE(CaretInside());
}

// Whoever uses the field hears of each change of its text, whoever made it,
// and of nothing else.
TEST_F(TEditWidgetTest, TellsOfEveryChangeOfTheText)
{
    std::vector<std::string> heard;
    Field().SetOnTextChanged([&] { heard.push_back(Text()); });
    SetText("12");
    Key(Qt::Key_End);
    QTest::keyClicks(&Field(), "3");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Field().Replace(0, 1, QStringLiteral("x"));
    EXPECT_EQ(heard, (std::vector<std::string>{"12", "123", "23", "123", "x23"}));
}

// A change made through the field's model is shown as one typed: the view
// follows the caret to the end of a mebibyte, and a new text shows from its
// beginning.
TEST_F(TEditWidgetTest, ShowsAChangeMadeThroughItsModel)
{
    Vcl::TLineText& model = Field().Model();
    model.Replace(0, 0, QString(qsizetype{1} << 20, u'1'));
    EXPECT_EQ(Field().CursorPosition(), qsizetype{1} << 20);
    EXPECT_GT(ViewStart(), 0);
    EXPECT_TRUE(CaretInside());
    model.SetCursor(0);
    EXPECT_EQ(ViewStart(), 0) << "the view follows the caret back";
    model.SetCursor(qsizetype{1} << 20);
    ASSERT_GT(ViewStart(), 0);
    model.SetText(QStringLiteral("12"));
    EXPECT_EQ(ViewStart(), 0);
    EXPECT_EQ(Field().PositionAt(Field().CharacterRect(1).center().x()), 1) << "laid out anew";
    EXPECT_TRUE(CaretInside());
}

} // namespace
