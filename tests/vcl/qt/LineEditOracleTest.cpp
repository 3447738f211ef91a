// Our field against Qt's own line edit, which every other field of a Qt
// desktop is: the same keys and mouse events sent to both, the same text in
// the same font at the same size, and after every step their text, caret,
// selection, clipboard and primary selection compared. A named table holds
// the cases worth reading one by one; random sequences from a fixed seed hold
// the rest. Where they differ, the test names the first step that differed
// and the whole sequence up to it.
//
// Where the field differs from Qt's line edit on purpose (the README lists
// the same), the sequences keep clear of it:
// - No length limit: Qt's line edit stops at 32767 characters; the pattern
//   field takes a mebibyte. The oracle's limit is raised out of the way.
// - Left to right whatever the first letter: Qt's line edit turns right to
//   left when the text begins with a Hebrew or Arabic letter; the digits of
//   a barcode run left to right. No sequence types such a letter.
// - The text shown from its start when the program sets it: Qt's line edit
//   puts the caret at the end of a text set by the program; the field keeps
//   the caret at the start, so that the pattern's beginning is in view. Each
//   sequence sets the caret itself after setting the text.
// - A tab shown as a space: Qt's line edit draws a tab as a tab stop, as
//   wide as where it happens to fall; no sequence types or clicks around one.
// - Paste always offered in the menu: asking the clipboard's owner whether
//   it holds text waits on that program; the menu is not driven here.
// - Ctrl+Home and Ctrl+End go to the ends of the text, where Qt's line edit
//   does nothing; no sequence presses them.
// - Caret and selection kept within the text where two faults of Qt's line
//   edit's redo leave them outside. A redo that stops just before text that
//   was then inserted leaves Qt's caret one character beyond where it was
//   (the field does the same), which at the end of the text is past it; and
//   redoing the deletion of a one-character selection made leftwards
//   (Shift+Left, then Delete or typing) leaves it a selection from before
//   the text's start (selectionStart() -1, the first character selected and
//   offered as the primary selection, the next typing mangled), where the
//   field leaves none. A sequence that brings the oracle to either ends at
//   that step, and the random run counts how often.

#include "tests/support/CaseName.h"
#include "vcl/qt/edit/EditWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTest>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TestSupport::PrintTo;   // a table row prints as its name

// What a field holds and what it put where other programs read it.
struct TFieldState {
    QString Text;
    int Cursor = 0;
    int SelectionStart = 0;
    int SelectionEnd = 0;
    QString Clipboard;
    QString Primary;

    bool operator==(const TFieldState&) const = default;
};

std::string Describe(const TFieldState& state)
{
    QString marked = state.Text;
    if (state.SelectionEnd > state.SelectionStart) {
        marked.insert(state.SelectionEnd, u']');
        marked.insert(state.SelectionStart, u'[');
    }
    std::ostringstream out;
    out << '"' << marked.toStdString() << "\" caret " << state.Cursor << ", clipboard \""
        << state.Clipboard.toStdString() << "\", primary \"" << state.Primary.toStdString() << '"';
    return out.str();
}

// The clipboard and the primary selection one field sees: each field's
// steps run against its own, so that what one field copies never reaches
// the other.
struct TClipboards {
    QString Clipboard;
    QString Primary;
};

QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

void Restore(const TClipboards& clipboards)
{
    Clipboard().setText(clipboards.Clipboard);
    if (Clipboard().supportsSelection())
        Clipboard().setText(clipboards.Primary, QClipboard::Selection);
}

TClipboards Current()
{
    TClipboards clipboards{Clipboard().text(), QString()};
    if (Clipboard().supportsSelection())
        clipboards.Primary = Clipboard().text(QClipboard::Selection);
    return clipboards;
}

// Qt's line edit with its caret past the end of its text, or a selection
// reaching before its start (see the list of differences above). A selection
// in an empty text shows only once the text is not empty.
bool OutOfItsText(const QLineEdit& edit)
{
    return edit.cursorPosition() > edit.text().size() || (edit.hasSelectedText() && edit.selectionStart() < 0);
}

// The two fields side by side, each in a window of its own and focused
// there, as the program's pattern field is: 1017 x 45, a 32-pixel sans serif.
class TFieldPair {
public:
    static constexpr int Width = 1017;
    static constexpr int Height = 45;

    TFieldPair()
    {
        QFont font(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(32);
        for (QWidget* field : {static_cast<QWidget*>(Oracle_), static_cast<QWidget*>(Field_)}) {
            field->setFont(font);
            field->setGeometry(0, 0, Width, Height);
            field->window()->resize(Width, Height);
            field->window()->show();
            field->setFocus();
        }
        Oracle_->setMaxLength(INT_MAX);
        FieldWindow_.activateWindow();
        Ready_ = QTest::qWaitForWindowExposed(&OracleWindow_) && QTest::qWaitForWindowActive(&FieldWindow_);
    }

    bool Ready() const { return Ready_; }
    QLineEdit& Oracle() { return *Oracle_; }
    Vcl::TEditWidget& Field() { return *Field_; }

    void SetText(const QString& text, int cursor)
    {
        Oracle_->setText(text);
        Oracle_->setCursorPosition(cursor);
        Field_->SetText(text);
        Field_->SetCursorPosition(cursor);
        Oracle_->repaint();
        Field_->repaint();
    }

    // What another program put on the clipboard or selected, for both.
    void SetClipboards(const std::optional<QString>& clipboard, const std::optional<QString>& primary)
    {
        for (TClipboards* clipboards : {&OracleClipboards_, &FieldClipboards_}) {
            if (clipboard)
                clipboards->Clipboard = *clipboard;
            if (primary)
                clipboards->Primary = *primary;
        }
    }

    // The same events to each field, each against its own clipboards, and
    // each field painted after them as a screen shows it: Qt's line edit
    // works out where its view of a long text starts only as it paints.
    void Send(const std::function<void(QWidget&)>& events)
    {
        Restore(OracleClipboards_);
        events(*Oracle_);
        Oracle_->repaint();
        OracleClipboards_ = Current();
        Restore(FieldClipboards_);
        events(*Field_);
        Field_->repaint();
        FieldClipboards_ = Current();
    }

    TFieldState OracleState() const
    {
        const int cursor = Oracle_->cursorPosition();
        const bool selected = Oracle_->hasSelectedText();
        return {Oracle_->text(),
                cursor,
                selected ? Oracle_->selectionStart() : cursor,
                selected ? Oracle_->selectionEnd() : cursor,
                OracleClipboards_.Clipboard,
                OracleClipboards_.Primary};
    }

    TFieldState FieldState() const
    {
        const int cursor = static_cast<int>(Field_->CursorPosition());
        return {Field_->Text(),
                cursor,
                static_cast<int>(Field_->SelectionStart()),
                static_cast<int>(Field_->SelectionEnd()),
                FieldClipboards_.Clipboard,
                FieldClipboards_.Primary};
    }

    bool OracleOutOfItsText() const { return OutOfItsText(*Oracle_); }

    // Where, in both fields, the middle of the character at `index` of the
    // text they hold is drawn, while the text is not scrolled.
    int CharacterMiddle(int index) const
    {
        const QFontMetrics metrics(Oracle_->font());
        const QString text = Oracle_->text();
        index = std::clamp(index, 0, static_cast<int>(text.size()));
        const int left = metrics.horizontalAdvance(text.left(index));
        const int right = metrics.horizontalAdvance(text.left(index + 1));
        return TextLeft() + (left + right) / 2;
    }

    // Whether the whole text fits, so that no click depends on scrolling.
    bool TextFits() const
    {
        return TextLeft() + QFontMetrics(Oracle_->font()).horizontalAdvance(Oracle_->text()) < Width - 16;
    }

private:
    // Where the caret stands before the first character.
    int TextLeft() const
    {
        QStyleOptionFrame option;
        option.initFrom(Oracle_);
        option.rect = Oracle_->contentsRect();
        option.lineWidth = Oracle_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, Oracle_);
        return Oracle_->style()->subElementRect(QStyle::SE_LineEditContents, &option, Oracle_).left() + 2;
    }

    QWidget OracleWindow_;
    QWidget FieldWindow_;
    QLineEdit* Oracle_ = new QLineEdit(&OracleWindow_);
    Vcl::TEditWidget* Field_ = new Vcl::TEditWidget(&FieldWindow_);
    TClipboards OracleClipboards_;
    TClipboards FieldClipboards_;
    bool Ready_ = false;
};

// One step of a sequence: events sent to both fields alike, or something
// another program does to the clipboards.
struct TStep {
    std::string Name;
    // Where a mouse step happens, worked out once from the oracle's text
    // before the events go to either field.
    std::function<int(const TFieldPair&)> Where;
    std::function<void(QWidget&, int x)> Events;
    std::optional<QString> Clipboard;
    std::optional<QString> Primary;
};

std::string KeyName(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString();
}

TStep Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {KeyName(key, modifiers), nullptr,
            [=](QWidget& field, int) { QTest::keyClick(&field, key, modifiers); }, std::nullopt, std::nullopt};
}

// Typed a code point at a time, each a key with that text, as a keyboard
// layout or a compose sequence sends it. Qt's line edit gets no more keys
// once it is out of its text, so that the step ends where that shows.
QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

TStep Type(std::u16string_view typed)
{
    const QString text = ToQString(typed);
    return {"type \"" + text.toStdString() + '"', nullptr,
            [=](QWidget& field, int) {
                const auto* oracle = qobject_cast<const QLineEdit*>(&field);
                for (qsizetype i = 0; i < text.size() && !(oracle && OutOfItsText(*oracle)); ++i) {
                    const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                    const QString unit = text.mid(i, units);
                    i += units - 1;
                    const char16_t c = unit.front().unicode();
                    Qt::Key key = Qt::Key_unknown;
                    if (unit.size() == 1 && c > 0x20 && c < 0x7f)
                        key = static_cast<Qt::Key>(QChar(c).toUpper().unicode());
                    else if (c == u' ')
                        key = Qt::Key_Space;
                    QTest::sendKeyEvent(QTest::Press, &field, key, unit, Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, &field, key, unit, Qt::NoModifier);
                }
            },
            std::nullopt, std::nullopt};
}

QPoint At(const QWidget& field, int x) { return {x, field.height() / 2}; }

void DoubleClickEvents(QWidget& field, int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // As a window system delivers a double-click: the second press comes
    // with a double-click event after it.
    QTest::mousePress(&field, Qt::LeftButton, modifiers, At(field, x));
    QTest::mouseRelease(&field, Qt::LeftButton, modifiers, At(field, x));
    QTest::mousePress(&field, Qt::LeftButton, modifiers, At(field, x));
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, At(field, x), field.mapToGlobal(At(field, x)),
                            Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&field, &doubleClick);
    QTest::mouseRelease(&field, Qt::LeftButton, modifiers, At(field, x));
}

using TWhere = std::function<int(const TFieldPair&)>;

TWhere Pixel(int x)
{
    return [x](const TFieldPair&) { return x; };
}
TWhere OnCharacter(int index)
{
    return [index](const TFieldPair& pair) { return pair.CharacterMiddle(index); };
}
std::string WhereName(const char* what, int value) { return std::string(what) + " " + std::to_string(value); }

TStep Click(TWhere where, const std::string& name, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {name, std::move(where),
            [=](QWidget& field, int x) { QTest::mouseClick(&field, button, modifiers, At(field, x)); }, std::nullopt,
            std::nullopt};
}
TStep ClickOn(int index) { return Click(OnCharacter(index), WhereName("click on character", index)); }
TStep ShiftClickOn(int index)
{
    return Click(OnCharacter(index), WhereName("Shift+click on character", index), Qt::LeftButton,
                 Qt::ShiftModifier);
}
TStep MiddleClickOn(int index)
{
    return Click(OnCharacter(index), WhereName("middle-click on character", index), Qt::MiddleButton);
}
TStep DoubleClick(TWhere where, const std::string& name)
{
    return {name, std::move(where), [](QWidget& field, int x) { DoubleClickEvents(field, x); }, std::nullopt,
            std::nullopt};
}
TStep DoubleClickOn(int index) { return DoubleClick(OnCharacter(index), WhereName("double-click on character", index)); }
TStep TripleClick(TWhere where, const std::string& name)
{
    return {name, std::move(where),
            [](QWidget& field, int x) {
                DoubleClickEvents(field, x);
                QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, At(field, x));
            },
            std::nullopt, std::nullopt};
}
TStep TripleClickOn(int index) { return TripleClick(OnCharacter(index), WhereName("triple-click on character", index)); }
// Pressed at one x, let go at another, the second given from the first.
TStep Drag(TWhere where, int by, const std::string& name)
{
    return {name, std::move(where),
            [by](QWidget& field, int x) {
                QTest::mousePress(&field, Qt::LeftButton, Qt::NoModifier, At(field, x));
                QTest::mouseMove(&field, At(field, (x + x + by) / 2));
                QTest::mouseMove(&field, At(field, x + by));
                QTest::mouseRelease(&field, Qt::LeftButton, Qt::NoModifier, At(field, x + by));
            },
            std::nullopt, std::nullopt};
}
TStep DragFrom(int index, int by)
{
    return Drag(OnCharacter(index), by, WhereName("drag from character", index) + " by " + std::to_string(by));
}
TStep ClipboardHolds(std::u16string_view held)
{
    const QString text = ToQString(held);
    return {"clipboard holds \"" + text.toStdString() + '"', nullptr, nullptr, text, std::nullopt};
}
TStep PrimaryHolds(std::u16string_view held)
{
    const QString text = ToQString(held);
    return {"primary selection holds \"" + text.toStdString() + '"', nullptr, nullptr, std::nullopt, text};
}

// How a sequence went: the first step where the fields differed, if any.
struct TOutcome {
    std::optional<std::string> Divergence;
    bool OracleLeftItsText = false;
};

std::string Listed(const std::vector<std::string>& done)
{
    std::string list;
    for (const std::string& step : done)
        list += (list.empty() ? "" : ", ") + step;
    return list;
}

// The next step of a sequence, drawn from the oracle's state; none at its end.
using TNextStep = std::function<std::optional<TStep>(const TFieldPair&)>;

// Each step to both fields, the states compared after each.
TOutcome RunSequence(const QString& text, int cursor, const TNextStep& next)
{
    TFieldPair pair;
    if (!pair.Ready())
        return {"the windows did not come up", false};
    pair.SetText(text, cursor);
    std::vector<std::string> done{"from \"" + text.toStdString() + "\" caret " + std::to_string(cursor)};
    const auto differs = [&]() -> std::optional<std::string> {
        const TFieldState expected = pair.OracleState();
        const TFieldState actual = pair.FieldState();
        if (expected == actual)
            return std::nullopt;
        return "after " + Listed(done) + "\n  Qt's line edit: " + Describe(expected) + "\n  the field:      " +
               Describe(actual);
    };
    if (auto divergence = differs())
        return {divergence, false};
    while (const std::optional<TStep> drawn = next(pair)) {
        const TStep& step = *drawn;
        done.push_back(step.Name);
        pair.SetClipboards(step.Clipboard, step.Primary);
        if (step.Events) {
            const int x = step.Where ? step.Where(pair) : 0;
            pair.Send([&](QWidget& field) { step.Events(field, x); });
        }
        if (pair.OracleOutOfItsText())
            return {std::nullopt, true};
        if (auto divergence = differs())
            return {divergence, false};
    }
    return {};
}

TOutcome RunSequence(const QString& text, int cursor, const std::vector<TStep>& steps)
{
    std::size_t i = 0;
    return RunSequence(text, cursor, [&](const TFieldPair&) -> std::optional<TStep> {
        return i < steps.size() ? std::optional<TStep>(steps[i++]) : std::nullopt;
    });
}

// Clicks come so soon after one another that a click where a double-click
// was is a triple-click in both fields however slowly the suite runs.
class TLineEditOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        Interval_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(3600 * 1000);
    }
    void TearDown() override { QGuiApplication::styleHints()->setMouseDoubleClickInterval(Interval_); }

private:
    int Interval_ = 0;
};

struct TOracleCase {
    const char* Name;
    const char16_t* Text;
    int Cursor;
    std::vector<TStep> Steps;
};

class TLineEditOracleCase : public TLineEditOracle, public ::testing::WithParamInterface<TOracleCase> {};

TEST_P(TLineEditOracleCase, EndsAsQtsLineEdit)
{
    const TOracleCase& c = GetParam();
    const TOutcome outcome = RunSequence(QString::fromUtf16(c.Text), c.Cursor, c.Steps);
    EXPECT_FALSE(outcome.Divergence.has_value()) << *outcome.Divergence;
    EXPECT_FALSE(outcome.OracleLeftItsText) << "the case runs into Qt's redo fault";
}

constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const TStep Undo = Key(Qt::Key_Z, Ctrl);

// Twice as wide as the field.
constexpr const char16_t* LongText =
    u"0123456789 abcdefghij 0123456789 abcdefghij 0123456789 abcdefghij 0123456789 abcdefghij";

const TOracleCase OracleCases[] = {
    // Words end at spaces and punctuation.
    {"NextWordInANumber", u"3.14 x", 0, {Key(Qt::Key_Right, Ctrl)}},
    {"NextWordAtAnApostrophe", u"can't stop", 0, {Key(Qt::Key_Right, Ctrl), Key(Qt::Key_Right, Ctrl)}},
    {"NextWordAtADot", u"foo.bar baz", 0, {Key(Qt::Key_Right, Ctrl), Key(Qt::Key_Right, Ctrl)}},
    {"NextWordOverAnEmoji", u"ab😀cd ef", 0, {Key(Qt::Key_Right, Ctrl)}},
    {"PreviousWordsFromTheEnd",
     u"foo.bar baz -- ok",
     17,
     {Key(Qt::Key_Left, Ctrl), Key(Qt::Key_Left, Ctrl), Key(Qt::Key_Left, Ctrl), Key(Qt::Key_Left, Ctrl)}},
    {"SelectByWords", u"can't stop", 0, {Key(Qt::Key_Right, CtrlShift), Key(Qt::Key_Right, CtrlShift)}},
    {"DoubleClickOnAContraction", u"can't stop", 0, {DoubleClickOn(1)}},
    {"DoubleClickOnPunctuation", u"foo.bar baz", 0, {DoubleClickOn(3)}},
    {"DoubleClickOnASpace", u"ab  cd", 0, {DoubleClickOn(2)}},
    {"TripleClickSelectsAll", u"foo bar", 0, {TripleClickOn(1)}},
    {"DeleteNextWordAtADot", u"foo.bar", 0, {Key(Qt::Key_Delete, Ctrl)}},
    {"DeletePreviousWord", u"foo.bar baz", 11, {Key(Qt::Key_Backspace, Ctrl), Key(Qt::Key_Backspace, Ctrl)}},
    {"DeletePreviousWordAtTheStart", u"abc", 0, {Key(Qt::Key_Backspace, Ctrl)}},
    {"DeleteNextWordAtTheEnd", u"abc", 3, {Key(Qt::Key_Delete, Ctrl)}},
    {"CtrlAltBackspace", u"abc def", 7, {Key(Qt::Key_Backspace, Ctrl | Qt::AltModifier)}},
    {"CtrlAltBackspaceAtTheStart", u"abc def", 0, {Key(Qt::Key_Backspace, Ctrl | Qt::AltModifier)}},
    // Ctrl+Backspace and Ctrl+Delete stretch a selection to a word edge first.
    {"DeletePreviousWordWithASelection",
     u"foo.bar baz qux",
     5,
     {Key(Qt::Key_Right, Shift), Key(Qt::Key_Right, Shift), Key(Qt::Key_Right, Shift), Key(Qt::Key_Backspace, Ctrl)}},
    {"DeleteNextWordWithASelection",
     u"foo.bar baz qux",
     5,
     {Key(Qt::Key_Right, Shift), Key(Qt::Key_Right, Shift), Key(Qt::Key_Delete, Ctrl)}},
    {"DeleteNextWordWithABackwardsSelection",
     u"hello world",
     5,
     {Key(Qt::Key_Home, Shift), Key(Qt::Key_Delete, Ctrl)}},
    {"DeleteNextWordWithNothingLeftSelected", u"x été x", 2, {Key(Qt::Key_Home, Shift), Key(Qt::Key_Delete, Ctrl)}},
    // What one undo takes back.
    {"BackspaceRunIsOneStep",
     u"abcdef",
     0,
     {Key(Qt::Key_End), Key(Qt::Key_Backspace), Key(Qt::Key_Backspace), Key(Qt::Key_Backspace), Undo}},
    {"DeleteRunApartFromBackspaces",
     u"abcdef",
     3,
     {Key(Qt::Key_Delete), Key(Qt::Key_Delete), Key(Qt::Key_Backspace), Undo, Undo}},
    {"TypingThenBackspace", u"", 0, {Type(u"abc"), Key(Qt::Key_Backspace), Undo, Undo}},
    {"TypingAfterAnUndoJoinsWhatIsLeft",
     u"",
     0,
     {Type(u"ab"), Key(Qt::Key_Backspace), Undo, Type(u"1"), Undo}},
    {"DeleteSelectionThenType",
     u"hello world",
     0,
     {Key(Qt::Key_Right, CtrlShift), Key(Qt::Key_Delete), Type(u"bye "), Undo}},
    {"TypeOverSelectionThenUndoAndRedo",
     u"hello world",
     2,
     {Key(Qt::Key_Right, Shift), Key(Qt::Key_Right, Shift), Type(u"XY"), Undo, Key(Qt::Key_Z, CtrlShift)}},
    {"RedoLeavesTheCaretWhereItWasMoved",
     u"",
     0,
     {Type(u"ab"), Key(Qt::Key_Left), Type(u"c"), Undo, Undo, Key(Qt::Key_Z, CtrlShift)}},
    {"RedoWithCtrlY", u"", 0, {Type(u"ab"), Undo, Key(Qt::Key_Y, Ctrl)}},
    {"SelectAllTypeUndoTwiceRedoTwice",
     u"",
     0,
     {Type(u"a"), Key(Qt::Key_A, Ctrl), Type(u"x"), Undo, Undo, Key(Qt::Key_Z, CtrlShift), Key(Qt::Key_Z, CtrlShift)}},
    {"UndoRestoringASelectionOffersIt",
     u"hello world",
     2,
     {PrimaryHolds(u"elsewhere"), Key(Qt::Key_Right, Shift), Key(Qt::Key_Right, Shift), Type(u"x"),
      PrimaryHolds(u"elsewhere"), Undo, MiddleClickOn(11)}},
    {"PasteIsAStepOfItsOwn", u"", 0, {ClipboardHolds(u"cd"), Type(u"ab"), Key(Qt::Key_V, Ctrl), Type(u"ef"), Undo}},
    // Keys bound by the platform's conventions.
    {"DeleteToTheEnd", u"abc def", 2, {Key(Qt::Key_K, Ctrl), Undo}},
    {"DeleteTheLine", u"abc def", 2, {Key(Qt::Key_U, Ctrl), Undo}},
    {"AltBackspace", u"abc def", 7, {Type(u"x"), Key(Qt::Key_Backspace, Qt::AltModifier)}},
    {"ShiftInsertPastes", u"abc", 1, {ClipboardHolds(u"XY"), Key(Qt::Key_Insert, Shift)}},
    {"CtrlInsertCopies", u"abc def", 0, {Key(Qt::Key_End, Shift), Key(Qt::Key_Insert, Ctrl)}},
    {"ShiftDeleteCuts", u"abc def", 0, {Key(Qt::Key_Right, CtrlShift), Key(Qt::Key_Delete, Shift)}},
    {"CtrlShiftInsertPastesTheSelection",
     u"abc",
     3,
     {ClipboardHolds(u"clip"), PrimaryHolds(u"prim"), Key(Qt::Key_Insert, CtrlShift)}},
    {"CtrlUpWithASelection", u"abc", 0, {Key(Qt::Key_End, Shift), PrimaryHolds(u"x"), Key(Qt::Key_Up, Ctrl)}},
    {"ArrowCollapsesTheSelection", u"abcdef", 1, {Key(Qt::Key_End, Shift), Key(Qt::Key_Left)}},
    // Beyond ASCII.
    {"TypedAccentsAndEmoji",
     u"",
     0,
     {Type(u"é"), Type(u"e\u0301"), Type(u"😀"), Type(u"中文"), Key(Qt::Key_Left), Key(Qt::Key_Left),
      Key(Qt::Key_Backspace), Key(Qt::Key_Left), Key(Qt::Key_Delete)}},
    {"BackspaceTakesTheAccentAlone", u"e\u0301x", 2, {Key(Qt::Key_Backspace), Undo}},
    // The mouse, in a field that is not scrolled.
    {"ClickThenShiftClick", u"hello world", 0, {ClickOn(2), ShiftClickOn(8)}},
    {"DragSelects", u"hello world", 0, {DragFrom(1, 120)}},
    {"DragBackwards", u"hello world", 0, {DragFrom(9, -100)}},
    {"ClickPastTheEnd", u"abc", 0, {Click(Pixel(900), "click at x 900")}},
    {"MiddleClickPastesThePrimarySelection", u"abc", 0, {PrimaryHolds(u"XY"), MiddleClickOn(1)}},
    {"DoubleClickThenDrag", u"one two three", 0, {DoubleClickOn(5), DragFrom(9, 60)}},
    // The mouse in a field scrolled to its end, the view where Qt's is.
    {"ClicksInAScrolledField",
     LongText,
     0,
     {Key(Qt::Key_End), Click(Pixel(100), "click at x 100"), Click(Pixel(500), "click at x 500"),
      Click(Pixel(1000), "click at x 1000")}},
    {"DragPastTheLeftEdgeOfAScrolledField", LongText, 0, {Key(Qt::Key_End), Drag(Pixel(300), -700, "drag at x 300 by -700")}},
    {"DoubleClickInAScrolledField", LongText, 0, {Key(Qt::Key_End), DoubleClick(Pixel(300), "double-click at x 300")}},
    {"ShiftClickInAScrolledField",
     LongText,
     0,
     {Key(Qt::Key_End), Key(Qt::Key_Left, Ctrl), Click(Pixel(200), "Shift+click at x 200", Qt::LeftButton, Shift)}},
};
INSTANTIATE_TEST_SUITE_P(Cases, TLineEditOracleCase, ::testing::ValuesIn(OracleCases), TestSupport::CaseName);

// Random sequences from a fixed seed: texts of words, numbers, punctuation,
// accents, emoji and CJK, one in four wider than the field, and every key,
// click and clipboard step above in any order.
class TRandomSequences {
public:
    static constexpr int Sequences = 400;
    static constexpr int StepsEach = 20;

    explicit TRandomSequences(unsigned seed) : Random_(seed) {}

    QString Text()
    {
        static const char16_t* const Words[] = {u"can't", u"stop", u"3.14", u"x", u"foo.bar", u"baz", u"ab😀cd",
                                                u"ef", u"e\u0301t\u00e9", u"中文", u"hello", u"--", u"a", u"(1+2)"};
        QString text;
        // One text in four is longer than the field is wide.
        for (int words = Pick(4) ? Pick(4) : 12 + Pick(8); words > 0; --words)
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromUtf16(Words[Pick(std::size(Words))]);
        return text;
    }
    // Never between an emoji's halves, where no key or click puts a caret.
    int Cursor(const QString& text)
    {
        const int cursor = Pick(static_cast<int>(text.size()) + 1);
        return cursor < text.size() && text.at(cursor).isLowSurrogate() ? cursor - 1 : cursor;
    }

    TStep Step(const TFieldPair& pair)
    {
        static const char16_t* const Typed[] = {u"a", u"b", u"x", u" ", u".", u"'", u"-", u"1", u"é",
                                                u"\u0301", u"😀", u"中", u"ab", u"o k"};
        struct TKey {
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
        };
        static const TKey Keys[] = {
            {Qt::Key_Backspace, {}}, {Qt::Key_Delete, {}}, {Qt::Key_Left, {}}, {Qt::Key_Right, {}},
            {Qt::Key_Home, {}}, {Qt::Key_End, {}}, {Qt::Key_Left, Shift}, {Qt::Key_Right, Shift},
            {Qt::Key_Home, Shift}, {Qt::Key_End, Shift}, {Qt::Key_Left, Ctrl}, {Qt::Key_Right, Ctrl},
            {Qt::Key_Left, CtrlShift}, {Qt::Key_Right, CtrlShift}, {Qt::Key_Backspace, Ctrl},
            {Qt::Key_Delete, Ctrl}, {Qt::Key_A, Ctrl}, {Qt::Key_C, Ctrl}, {Qt::Key_X, Ctrl}, {Qt::Key_V, Ctrl},
            {Qt::Key_Insert, Shift}, {Qt::Key_Insert, Ctrl}, {Qt::Key_Delete, Shift}, {Qt::Key_Insert, CtrlShift},
            {Qt::Key_Z, Ctrl}, {Qt::Key_Z, Ctrl}, {Qt::Key_Z, CtrlShift}, {Qt::Key_Y, Ctrl}, {Qt::Key_K, Ctrl},
            {Qt::Key_U, Ctrl}, {Qt::Key_Backspace, Qt::AltModifier}, {Qt::Key_Backspace, Shift},
            {Qt::Key_Up, {}}, {Qt::Key_Down, Ctrl}, {Qt::Key_Escape, {}},
        };
        const int kind = Pick(10);
        if (kind <= 1)
            return Type(Typed[Pick(std::size(Typed))]);
        if (kind <= 5) {
            const TKey& key = Keys[Pick(std::size(Keys))];
            return Key(key.Key, key.Modifiers);
        }
        if (kind == 6) {
            static const char16_t* const Held[] = {u"", u"pasted", u"two words", u"é😀", u"two\nlines"};
            const char16_t* held = Held[Pick(std::size(Held))];
            return Pick(2) ? ClipboardHolds(held) : PrimaryHolds(held);
        }
        const int x = pair.TextFits() ? Pick(pair.CharacterMiddle(INT_MAX) + 40) : Pick(TFieldPair::Width);
        const std::string at = " at x " + std::to_string(x);
        switch (Pick(6)) {
        case 0: return Click(Pixel(x), "click" + at);
        case 1: return Click(Pixel(x), "Shift+click" + at, Qt::LeftButton, Shift);
        case 2: return Click(Pixel(x), "middle-click" + at, Qt::MiddleButton);
        case 3: return DoubleClick(Pixel(x), "double-click" + at);
        case 4: return TripleClick(Pixel(x), "triple-click" + at);
        default: {
            const int by = Pick(241) - 120;
            return Drag(Pixel(x), by, "drag" + at + " by " + std::to_string(by));
        }
        }
    }

private:
    int Pick(std::size_t count) { return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(Random_); }

    std::mt19937 Random_;
};

TEST_F(TLineEditOracle, RandomSequencesEndAsQtsLineEdit)
{
    TRandomSequences random(20261231);
    int differed = 0;
    int intoQtsFault = 0;
    std::string listed;
    for (int sequence = 0; sequence < TRandomSequences::Sequences; ++sequence) {
        const QString text = random.Text();
        const int cursor = random.Cursor(text);
        int drawn = 0;
        const TOutcome outcome = RunSequence(text, cursor, [&](const TFieldPair& pair) -> std::optional<TStep> {
            if (drawn++ == TRandomSequences::StepsEach)
                return std::nullopt;
            return random.Step(pair);
        });
        if (outcome.OracleLeftItsText)
            ++intoQtsFault;
        if (outcome.Divergence) {
            if (differed < 3)
                listed += "sequence " + std::to_string(sequence) + ": " + *outcome.Divergence + "\n";
            ++differed;
        }
    }
    EXPECT_EQ(differed, 0) << differed << " of " << TRandomSequences::Sequences
                           << " sequences ended otherwise than in Qt's line edit; the first:\n"
                           << listed;
    RecordProperty("SequencesIntoQtsRedoFault", intoQtsFault);
}

} // namespace
