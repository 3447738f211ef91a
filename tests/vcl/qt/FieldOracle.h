#pragma once
// Our field against Qt's own line edit, which every other field of a Qt
// desktop is: the two side by side, the same keys and mouse events sent to
// both, the same text in the same font at the same size, and after every
// step their text, caret, selection, clipboard and primary selection
// compared, with whatever else a test holds against the oracle. Steps come
// from a table a test writes out or from random sequences from a fixed
// seed. Where they differ, the run names the first step that differed and
// the whole sequence up to it.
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
//
// Two more are in what the field tells assistive technology, where Qt's line
// edit leaves a screen reader's copy of the text wrong; the events test
// compares them as they are bound to differ (EditEventsTest.cpp):
// - Undo and redo tell of the text they take out and put back, and of the
//   selection they bring back: Qt's line edit tells of the caret and of a
//   selection that went only, and a screen reader goes on reading the text
//   from before the undo, with nothing selected.
// - What Backspace or Delete takes is told in one event, whole characters:
//   Qt's line edit tells of each code unit alone, an emoji as two halves
//   that are no characters at all, a letter and its accent as two removes.

#include "tests/support/CaseName.h"
#include "vcl/qt/edit/EditWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTest>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace FieldOracle {

using TestSupport::PrintTo; // a table row prints as its name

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

std::string Describe(const TFieldState& state);

// The clipboard and the primary selection one field sees: each field's
// steps run against its own, so that what one field copies never reaches
// the other.
struct TClipboards {
    QString Clipboard;
    QString Primary;
};

void Restore(const TClipboards& clipboards);
TClipboards Current();

// Qt's line edit with its caret past the end of its text, or a selection
// reaching before its start (see the list of differences above). A selection
// in an empty text shows only once the text is not empty.
bool OutOfItsText(const QLineEdit& edit);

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
    const QLineEdit& Oracle() const { return *Oracle_; }
    const Vcl::TEditWidget& Field() const { return *Field_; }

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
    // The key a key step presses, for a check that tells one key from another.
    std::optional<QKeyCombination> Pressed = std::nullopt;
};

TStep Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Typed a code point at a time, each a key with that text, as a keyboard
// layout or a compose sequence sends it. Qt's line edit gets no more keys
// once it is out of its text, so that the step ends where that shows.
TStep Type(std::u16string_view typed);

// Where a mouse step happens.
using TWhere = std::function<int(const TFieldPair&)>;
TWhere Pixel(int x);
TWhere OnCharacter(int index);

TStep Click(TWhere where, const std::string& name, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier);
TStep ClickOn(int index);
TStep ShiftClickOn(int index);
TStep MiddleClickOn(int index);
TStep DoubleClick(TWhere where, const std::string& name);
TStep DoubleClickOn(int index);
TStep TripleClick(TWhere where, const std::string& name);
TStep TripleClickOn(int index);
// Pressed at one x, let go at another, the second given from the first.
TStep Drag(TWhere where, int by, const std::string& name);
TStep DragFrom(int index, int by);
TStep ClipboardHolds(std::u16string_view held);
TStep PrimaryHolds(std::u16string_view held);

constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
inline const TStep Undo = Key(Qt::Key_Z, Ctrl);

// How a sequence went: the first step where the fields differed, if any.
struct TOutcome {
    std::optional<std::string> Divergence;
    bool OracleLeftItsText = false;
};

// The next step of a sequence, drawn from the oracle's state; none at its end.
using TNextStep = std::function<std::optional<TStep>(const TFieldPair&)>;
// What else a test holds against the oracle: run once the text is set
// (`step` null) and again after every step, it names how the fields
// differ, if they do.
using TCheck = std::function<std::optional<std::string>(const TFieldPair&, const TStep* step)>;

// Each step to both fields, the states compared after each, and `check`
// with them.
TOutcome RunSequence(const QString& text, int cursor, const TNextStep& next, const TCheck& check = {});
TOutcome RunSequence(const QString& text, int cursor, const std::vector<TStep>& steps, const TCheck& check = {});

// A named row of a table of sequences.
struct TCase {
    const char* Name;
    const char16_t* Text;
    int Cursor;
    std::vector<TStep> Steps;
};
TOutcome RunCase(const TCase& row, const TCheck& check = {});

// How a run of random sequences went: how many differed, the first few of
// those, and how many ran into Qt's redo fault.
struct TRandomOutcome {
    int Differed = 0;
    std::string FirstDiffered;
    int IntoQtsFault = 0;
};
TRandomOutcome RunRandomSequences(unsigned seed, const TCheck& check = {});

// Clicks come so soon after one another that a click where a double-click
// was is a triple-click in both fields however slowly the suite runs.
class TQuickClicks : public ::testing::Test {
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
        static const char16_t* const Words[] = {u"can't", u"stop", u"3.14",           u"x",    u"foo.bar", u"baz",
                                                u"ab😀cd", u"ef",   u"e\u0301t\u00e9", u"中文", u"hello",   u"--",
                                                u"a",     u"(1+2)"};
        QString text;
        // One text in four is longer than the field is wide.
        for (int words = Pick(4) ? Pick(4) : 12 + Pick(8); words > 0; --words)
            text +=
                (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromUtf16(Words[Pick(std::size(Words))]);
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
        static const char16_t* const Typed[] = {u"a", u"b", u"x",      u" ", u".",  u"'",  u"-",
                                                u"1", u"é", u"\u0301", u"😀", u"中", u"ab", u"o k"};
        struct TKey {
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
        };
        static const TKey Keys[] = {
            {Qt::Key_Backspace, {}},
            {Qt::Key_Delete, {}},
            {Qt::Key_Left, {}},
            {Qt::Key_Right, {}},
            {Qt::Key_Home, {}},
            {Qt::Key_End, {}},
            {Qt::Key_Left, Shift},
            {Qt::Key_Right, Shift},
            {Qt::Key_Home, Shift},
            {Qt::Key_End, Shift},
            {Qt::Key_Left, Ctrl},
            {Qt::Key_Right, Ctrl},
            {Qt::Key_Left, CtrlShift},
            {Qt::Key_Right, CtrlShift},
            {Qt::Key_Backspace, Ctrl},
            {Qt::Key_Delete, Ctrl},
            {Qt::Key_A, Ctrl},
            {Qt::Key_C, Ctrl},
            {Qt::Key_X, Ctrl},
            {Qt::Key_V, Ctrl},
            {Qt::Key_Insert, Shift},
            {Qt::Key_Insert, Ctrl},
            {Qt::Key_Delete, Shift},
            {Qt::Key_Insert, CtrlShift},
            {Qt::Key_Z, Ctrl},
            {Qt::Key_Z, Ctrl},
            {Qt::Key_Z, CtrlShift},
            {Qt::Key_Y, Ctrl},
            {Qt::Key_K, Ctrl},
            {Qt::Key_U, Ctrl},
            {Qt::Key_Backspace, Qt::AltModifier},
            {Qt::Key_Backspace, Shift},
            {Qt::Key_Up, {}},
            {Qt::Key_Down, Ctrl},
            {Qt::Key_Escape, {}},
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

} // namespace FieldOracle
