// The text fields as a user works them: a mebibyte answered like a word,
// caret and selection by key and mouse, undo, the clipboard, an input
// method, assistive technology, and a field that stays left to right
// whatever its text begins with.

#include "tests/app/AppTest.h"
#include "vcl/qt/Peers.h"
#include "tests/support/CaseName.h"
#include "vcl/qt/edit/EditHistory.h"
#include "vcl/qt/edit/TextBoundaries.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo;   // a table row prints as its name

// The window shown and active, the pattern field focused.
class TEditTest : public TActiveFormTest {
protected:
    Vcl::TEditWidget& Field() { return EditWidget(*Form->Edit1); }
    QWidget* Handle() { return Vcl::WidgetOf(*Form->Edit1); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Handle(), key, modifiers);
    }
    // x is in the widget's own pixels and loses its fraction; the click lands at half the field's
    // height.
    void ClickAt(qreal x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(Handle(), Qt::LeftButton, modifiers, QPoint(static_cast<int>(x), Handle()->height() / 2));
    }
    // Whether the caret is drawn inside the field.
    bool CaretInside() { return Handle()->rect().contains(Field().CursorRect()); }
};

// `unit` repeated up to `size` bytes of UTF-8, whole units only.
std::string Repeated(std::string_view unit, std::size_t size)
{
    std::string text;
    text.reserve(size);
    // Stops before a unit that would not fit, so no UTF-8 sequence is cut: the 6-byte unit of
    // LineBreaksAndControls fills 1048572 of 1048576 bytes. The unit must not be empty, or the
    // text would never grow and the loop never end.
    while (text.size() + unit.size() <= size)
        text += unit;
    return text;
}

struct TBigText {
    const char* Name;
    std::string Unit;
};

// Each row loads the text layout differently: plain digits, mixed directions, letters that join,
// marks with no letter to sit on, surrogate pairs, and characters that would break or shift a
// line.
const TBigText BigTexts[] = {
    {"Pattern", "1112323234124124"},
    {"DigitsAmongHebrewLetters", "12\u05D034\u05D1"},
    {"ArabicJoined", "\u0628\u0628\u0628 1"},
    {"CombiningMarksAlone", "\u0301"},
    {"Emoji", "\U0001F600"},
    {"LineBreaksAndControls", "1\n2\r\t\x01"},
};

class TBigTextTest : public TEditTest, public ::testing::WithParamInterface<TBigText> {};

// Click, a key at the end, selecting all of it, copying, deleting, undo and
// redo: the whole text read back after each, caret in the field.
TEST_P(TBigTextTest, MebibyteTakesClicksKeysSelectionClipboardAndUndo)
{
    const std::string big = Repeated(GetParam().Unit, std::size_t{1} << 20);
    Form->Edit1->SetText(big);
    // Compared inside ASSERT_TRUE, because EXPECT_EQ would print both texts on a mismatch, each
    // about a mebibyte long.
    ASSERT_TRUE(Form->Edit1->Text() == big);
    EXPECT_EQ(Field().ViewStart(), 0);

    ClickAt(Handle()->width() / 2.0);
    EXPECT_GT(Field().CursorPosition(), 0) << "the click puts the caret into the text";
    // The click may only reach characters shown from the view's start, so the caret stays within
    // that bound however long the text is.
    EXPECT_LT(Field().CursorPosition(), Vcl::TEditWidget::MostShownCharacters + 2);
    EXPECT_TRUE(CaretInside());

    Key(Qt::Key_End);
    QTest::keyClicks(Handle(), "4");
    const std::string typed = big + "4";
    EXPECT_TRUE(Form->Edit1->Text() == typed) << "typed at the end";
    // Positions count UTF-16 units, not the bytes of `typed`: one emoji is 4 bytes but 2 units.
    // Hence the comparison with the field's own text.
    EXPECT_EQ(Field().CursorPosition(), Field().Text().size());
    EXPECT_GT(Field().ViewStart(), 0) << "the view follows the caret to the end";
    EXPECT_TRUE(CaretInside());

    // The caret is still at the end after the typed key, so Shift+Home selects everything and
    // brings the view back to the start.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Field().SelectionEnd() - Field().SelectionStart(), Field().Text().size());
    EXPECT_EQ(Field().ViewStart(), 0);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdString() == typed) << "copied whole";

    // With a selection, Backspace removes all of it as one step. The first undo below restores
    // that, the second takes back the typed "4", and the redo brings only the "4" back.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Form->Edit1->Text(), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Form->Edit1->Text() == typed) << "undo brings the whole text back";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Form->Edit1->Text() == big) << "and takes the typed key back";
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Form->Edit1->Text() == typed) << "redo";

    // The clipboard still holds the copy made above. Selecting all first makes the paste replace
    // the text; without it the length would double.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Form->Edit1->Text() == typed) << "pasted over itself";
    // Paints at once instead of waiting for an event loop, so the drawing of the big text runs
    // within the test.
    Handle()->repaint();
}

INSTANTIATE_TEST_SUITE_P(Big, TBigTextTest, ::testing::ValuesIn(BigTexts),
                         TestSupport::CaseName);

// A field too narrow to show a character still keeps and takes its text.
TEST_F(TEditTest, FieldOfNoWidthTakesAMebibyte)
{
    // Set before the text, so that setting, moving and typing all happen with no room for a
    // character.
    Form->Edit1->SetWidth(0);
    const std::string big = Repeated("12", std::size_t{1} << 20);
    Form->Edit1->SetText(big);
    Key(Qt::Key_End);
    QTest::keyClicks(Handle(), "3");
    EXPECT_TRUE(Form->Edit1->Text() == big + "3");
    Handle()->repaint();
}

// How a right-to-left letter gets in first.
enum class TFirst { Set, Typed };

// Letter is a single letter in UTF-8; Entry picks whether it arrives together with the digits
// through SetText or alone, ahead of them, as a key event.
struct TRightToLeft {
    const char* Name;
    const char* Letter;
    TFirst Entry;
};

const TRightToLeft RightToLeftFirsts[] = {
    {"HebrewSet", "\u05D0", TFirst::Set},
    {"HebrewTyped", "\u05D0", TFirst::Typed},
    {"ArabicSet", "\u0628", TFirst::Set},
    {"ArabicTyped", "\u0628", TFirst::Typed},
};

class TRightToLeftTest : public TEditTest, public ::testing::WithParamInterface<TRightToLeft> {};

// Columns of the field's own picture, in widget pixels, that hold ink: text
// darker than the field's background between its frame lines.
std::vector<int> InkColumns(QWidget* widget)
{
    // The image is in device pixels while the callers think in widget pixels. At a ratio of 2, a
    // widget 100 wide gives 200 columns, so the bounds are scaled up here and the results scaled
    // back down.
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // Only the middle half of the height is searched, and 4 widget pixels are left out at each
    // side, which keeps the frame lines from counting as ink.
    const int top = static_cast<int>(widget->height() * 0.25 * ratio);
    const int bottom = static_cast<int>(widget->height() * 0.75 * ratio);
    std::vector<int> columns;
    for (int x = static_cast<int>(4 * ratio); x < image.width() - static_cast<int>(4 * ratio); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                // One dark pixel is enough for a column. The result is in ascending order but may
                // repeat: at a ratio of 2, device columns 20 and 21 both give 10. Its first and
                // last entries are the ink's extent.
                columns.push_back(static_cast<int>(x / ratio));
                break;
            }
    return columns;
}

TEST_P(TRightToLeftTest, DigitsFieldStartingWithTheLetterStaysLeftToRight)
{
    const std::string digits = "0123";
    Vcl::TEdit& edit = *Form->Edit2;
    Vcl::TEditWidget& field = EditWidget(edit);
    field.setFocus();
    if (GetParam().Entry == TFirst::Set) {
        edit.SetText(GetParam().Letter + digits);
    } else {
        // The layout gives this field a text of its own, which has to go before the letter can be
        // the first character.
        edit.SetText("");
        // QTest::keyClicks turns characters into keys by way of Latin-1, which has no Hebrew or
        // Arabic letters, so this event carries the letter as its text.
        QTest::sendKeyEvent(QTest::Click, Vcl::WidgetOf(edit), Qt::Key_unknown, QString::fromUtf8(GetParam().Letter),
                            Qt::NoModifier);
        QTest::keyClicks(Vcl::WidgetOf(edit), QString::fromStdString(digits));
    }
    // Everything below relies on these positions: the letter is character 0 and the digits are
    // characters 1 to 4.
    ASSERT_EQ(edit.Text(), GetParam().Letter + digits);

    // Laid out right to left the text would stand at the field's right end.
    const std::vector<int> ink = InkColumns(Vcl::WidgetOf(edit));
    // Must stop the test: front() and back() of an empty vector are undefined.
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.front(), 12) << "ink starts at the left";
    EXPECT_LT(ink.back(), edit.Width() / 2) << "nothing is pushed to the right";
    // Starts at 2, so only digits are compared with each other and not the first digit with the
    // letter. QRect::right() is left + width - 1, so neighbours that touch pass.
    for (int i = 2; i < 5; ++i)
        EXPECT_GE(field.CharacterRect(i).left(), field.CharacterRect(i - 1).right()) << "digit " << i;

    // A letter typed next is the paragraph's own direction: it follows the
    // right-to-left letter on its right, where right to left it would go left.
    QTest::keyClick(Vcl::WidgetOf(edit), Qt::Key_Home);
    // Home puts the caret before the letter and one Right takes it past, so "x" becomes character
    // 1, between the letter and the digits.
    QTest::keyClick(Vcl::WidgetOf(edit), Qt::Key_Right);
    QTest::keyClicks(Vcl::WidgetOf(edit), "x");
    ASSERT_EQ(edit.Text(), GetParam().Letter + ("x" + digits));
    EXPECT_GE(field.CharacterRect(1).left(), field.CharacterRect(0).right()) << "x right of the letter";
    EXPECT_LE(field.CharacterRect(0).left(), 8) << "the letter at the left";

    // The encoder takes leading digits only. The text now begins with a letter, so there are none,
    // and just the start guard "111" is left.
    QTest::mouseClick(Vcl::WidgetOf(*Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Form->Edit1->Text(), "111") << "the letter ends the encoding at once";
}

INSTANTIATE_TEST_SUITE_P(First, TRightToLeftTest, ::testing::ValuesIn(RightToLeftFirsts),
                         TestSupport::CaseName);

TEST_F(TEditTest, ControlCharactersShowAsSpacesOnOneLine)
{
    // Seven characters, 0 to 6, with a line feed at 2 and a line separator at 5. The stored text
    // must keep both. Had either broken the line, the next character would have a different top or
    // a smaller left, which the loop looks for.
    Form->Edit1->SetText("12\n34\u2028" "5");
    EXPECT_EQ(Form->Edit1->Text(), "12\n34\u2028" "5");
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(Field().CharacterRect(i).top(), Field().CharacterRect(0).top()) << "character " << i;
        EXPECT_GT(Field().CharacterRect(i).left(), Field().CharacterRect(i - 1).left()) << "character " << i;
    }
}

TEST_F(TEditTest, MousePlacesSelectsAndExtends)
{
    Form->Edit1->SetText("12 345 6789");
    const QRect four = Field().CharacterRect(4);
    ClickAt(four.left() + 1);
    EXPECT_EQ(Field().CursorPosition(), 4) << "a click near a character's left edge puts the caret before it";

    // The caret stands at 4 and the click lands just inside character 9, so characters 4 to 8 are
    // selected: "45 67".
    ClickAt(Field().CharacterRect(9).left() + 1, Qt::ShiftModifier);
    EXPECT_EQ(Field().SelectedText(), "45 67") << "Shift and a click extend from the caret";

    QTest::mouseDClick(Handle(), Qt::LeftButton, {}, four.center());
    EXPECT_EQ(Field().SelectedText(), "345") << "a double click selects the word";

    // Pressed left of the middle of character 0 and released right of the middle of character 5,
    // so the ends fall at 0 and 6. The offsets keep both points off the exact middle, where
    // neither edge is nearer.
    QTest::mousePress(Handle(), Qt::LeftButton, {}, Field().CharacterRect(0).center() - QPoint(2, 0));
    QTest::mouseMove(Handle(), Field().CharacterRect(5).center() + QPoint(4, 0));
    QTest::mouseRelease(Handle(), Qt::LeftButton, {}, Field().CharacterRect(5).center() + QPoint(4, 0));
    EXPECT_EQ(Field().SelectedText(), "12 345") << "a drag selects what it passes";
}

TEST_F(TEditTest, KeysMoveByCharacterAndWordAndSelect)
{
    // By position: "one" at 0, "two" at 4, two spaces at 7 and 8, "e" at 9, its accent at 10 and
    // "x" at 11.
    Form->Edit1->SetText("one two  e\u0301x");
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Field().CursorPosition(), 4) << "to the next word's start";
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Field().CursorPosition(), 9);
    Key(Qt::Key_Right);
    EXPECT_EQ(Field().CursorPosition(), 11) << "a letter with its accent is one step";
    Key(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Field().SelectedText(), "e\u0301");
    Key(Qt::Key_Left);
    EXPECT_EQ(Field().CursorPosition(), 9) << "Left collapses the selection at its start";
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Form->Edit1->Text(), "one two  e\u0301") << "Backspace takes one character";
    // Deleting backwards is finer than moving: Right passed the letter and its accent in one step,
    // while Backspace takes the accent and leaves the letter.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Form->Edit1->Text(), "one two  e") << "the accent alone";
    Key(Qt::Key_Home);
    // Deletes up to the next word's start, so the space after "one" goes too.
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Form->Edit1->Text(), "two  e");
}

TEST_F(TEditTest, UndoTakesBackWhatWasTypedInOneGo)
{
    Form->Edit1->SetText("12");
    Key(Qt::Key_End);
    QTest::keyClicks(Handle(), "345");
    // Splits the typing into two undo steps, "345" and "x"; without a caret move between them this
    // test would not show where a run ends.
    Key(Qt::Key_Left);
    QTest::keyClicks(Handle(), "x");
    EXPECT_EQ(Form->Edit1->Text(), "1234x5");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->Edit1->Text(), "12345") << "moving the caret ends a typed run";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->Edit1->Text(), "12");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->Edit1->Text(), "12") << "a text the program set is not undone";
    // Redo replays in the order of typing, so the first one brings back "345" and not yet the "x".
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Form->Edit1->Text(), "12345");
}

TEST(TEditHistoryTest, KeepsTheLatestStepsWithinItsLimit)
{
    Vcl::TEditHistory history;
    const qsizetype mebi = qsizetype{1} << 20;
    // Each step inserts a mebi of one digit, '0' to '5', so the digit shows which step comes back.
    // Six of them must exceed the limit, or nothing would be dropped.
    for (int i = 0; i < 6; ++i)
        history.Record({i * mebi, QString(), QString(mebi, QChar(u'0' + i)), 0, 0}, false);
    int undone = 0;
    while (const Vcl::TEditStep* step = history.Undo()) {
        EXPECT_EQ(step->Inserted.front(), QChar(u'5' - undone)) << "latest first";
        ++undone;
    }
    // One step fewer than the plain quotient: a limit of 4 mebi characters would give back three
    // of these steps.
    EXPECT_EQ(undone, static_cast<int>(Vcl::TEditHistory::MostCharacters / mebi) - 1);

    history.Clear();
    // A single step of twice the limit, recorded into an empty history.
    history.Record({0, QString(), QString(2 * Vcl::TEditHistory::MostCharacters, u'1'), 0, 0}, false);
    EXPECT_TRUE(history.CanUndo()) << "the latest step is kept whatever its size";
}

// From, Next and Previous are positions in UTF-16 units; Next and Previous are both steps taken
// from From.
struct TBoundaryCase {
    const char* Name;
    const char16_t* Text;
    qsizetype From;
    qsizetype Next;
    qsizetype Previous;
};

// The family is three surrogate pairs and two joiners, 2 + 1 + 2 + 1 + 2 = 8 units, passed in one
// step. From inside a pair, Next is the pair's end, but Previous is 0, not 1: the step back counts
// from the pair's start. At either end of the text the position stays put.
const TBoundaryCase CaretCases[] = {
    {"Plain", u"123", 1, 2, 0},
    {"AccentAfterLetter", u"e\u0301x", 0, 2, 0},
    {"AfterAccentedLetter", u"e\u0301x", 2, 3, 0},
    {"SurrogatePair", u"1\U0001F6002", 1, 3, 0},
    {"InsideSurrogatePair", u"1\U0001F6002", 2, 3, 0},
    {"FamilyOfThree", u"\U0001F469\u200D\U0001F469\u200D\U0001F467!", 0, 8, 0},
    {"AtEnd", u"12", 2, 2, 1},
    {"AtStart", u"12", 0, 1, 0},
};

class TCaretBoundaryTest : public ::testing::TestWithParam<TBoundaryCase> {};

TEST_P(TCaretBoundaryTest, StepsOverWholeClusters)
{
    const QString text = QString::fromUtf16(GetParam().Text);
    EXPECT_EQ(Vcl::NextCaretPosition(text, GetParam().From), GetParam().Next);
    EXPECT_EQ(Vcl::PreviousCaretPosition(text, GetParam().From), GetParam().Previous);
}

INSTANTIATE_TEST_SUITE_P(Caret, TCaretBoundaryTest, ::testing::ValuesIn(CaretCases),
                         TestSupport::CaseName);

TEST(TTextBoundariesTest, WordsAndOverlongClusters)
{
    // The words start at 0, 4 and 9 and the size is 14. With no further word, NextWordStart gives
    // the size. WordAround returns start and end with the end exclusive, and at the very end of
    // the text it still finds the last word.
    const QString words = QStringLiteral("one two  three");
    EXPECT_EQ(Vcl::NextWordStart(words, 0), 4);
    EXPECT_EQ(Vcl::NextWordStart(words, 4), 9);
    EXPECT_EQ(Vcl::NextWordStart(words, 9), words.size());
    EXPECT_EQ(Vcl::PreviousWordStart(words, 9), 4);
    EXPECT_EQ(Vcl::PreviousWordStart(words, 6), 4);
    EXPECT_EQ(Vcl::WordAround(words, 5), (std::pair<qsizetype, qsizetype>{4, 7}));
    EXPECT_EQ(Vcl::WordAround(words, words.size()), (std::pair<qsizetype, qsizetype>{9, words.size()}));

    // One letter under a mebibyte of accents: a caret step stops after a
    // bounded stretch instead of walking all of it.
    const QString marks = u'a' + QString(qsizetype{1} << 20, QChar(0x0301));
    const qsizetype next = Vcl::NextCaretPosition(marks, 0);
    // The step must also make progress, or a caret key would stick in front of such a cluster.
    EXPECT_GT(next, 0);
    EXPECT_LE(next, Vcl::MostBoundaryLookaround);
    const qsizetype previous = Vcl::PreviousCaretPosition(marks, marks.size());
    EXPECT_LT(previous, marks.size());
    EXPECT_GE(previous, marks.size() - Vcl::MostBoundaryLookaround);
}

TEST_F(TEditTest, InputMethodComposesCommitsAndIsToldOfABoundedStretch)
{
    Form->Edit1->SetText("1234");
    Key(Qt::Key_End);
    // The attribute puts the composition's cursor at 1, after the "x"; its length of 1 keeps the
    // cursor visible, as 0 would hide it.
    QInputMethodEvent compose(QStringLiteral("x"), {{QInputMethodEvent::Cursor, 1, 1, QVariant()}});
    QCoreApplication::sendEvent(Handle(), &compose);
    EXPECT_EQ(Form->Edit1->Text(), "1234") << "what is being composed is not text yet";
    EXPECT_GT(Field().CursorRect().left(), Field().CharacterRect(3).right()) << "the caret follows the composition";
    // An event with no composition text ends the composing, so the "x" vanishes and only the
    // commit string enters the text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u05D1"));
    QCoreApplication::sendEvent(Handle(), &commit);
    EXPECT_EQ(Form->Edit1->Text(), "1234\u05D1");

    const std::string big = Repeated("1234", std::size_t{1} << 20);
    Form->Edit1->SetText(big);
    // The middle of the text, so that there is more than enough on both sides of the caret to fill
    // the stretch.
    Field().SetCursorPosition(qsizetype{1} << 19);
    const QString surrounding = Field().inputMethodQuery(Qt::ImSurroundingText).toString();
    // Relative to the surrounding stretch, not to the field. The eight characters after it must
    // therefore match those after the caret in the full text.
    const int at = Field().inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_LE(surrounding.size(), 2 * Vcl::TEditWidget::MostSurroundingCharacters);
    EXPECT_EQ(surrounding.mid(at, 8), Field().Text().mid(qsizetype{1} << 19, 8));
    EXPECT_EQ(surrounding.left(at).size(), Vcl::TEditWidget::MostSurroundingCharacters);
}

TEST_F(TEditTest, AssistiveTechnologyReadsAndEditsTheText)
{
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Handle());
    ASSERT_NE(field, nullptr);
    QAccessibleTextInterface* text = field->textInterface();
    QAccessibleEditableTextInterface* editable = field->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_TRUE(field->state().editable);

    Form->Edit1->SetText("12 345");
    EXPECT_EQ(field->text(QAccessible::Value), "12 345");
    EXPECT_EQ(text->characterCount(), 6);
    int start = -1;
    int end = -1;
    // Offset 4 lies inside the word; start and end come back as 3 and 6, the end exclusive.
    EXPECT_EQ(text->textAtOffset(4, QAccessible::WordBoundary, &start, &end), "345");
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(text->textAtOffset(1, QAccessible::CharBoundary, &start, &end), "2");
    text->setSelection(0, 0, 2);
    EXPECT_EQ(Field().SelectedText(), "12");
    // Replaces characters 0 and 1. The removal and the insertion make up one step, since a single
    // undo below restores "12".
    editable->replaceText(0, 2, QStringLiteral("7"));
    EXPECT_EQ(Form->Edit1->Text(), "7 345");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->Edit1->Text(), "12 345") << "an edit by assistive technology is undone like any";

    const std::string big = Repeated("12", std::size_t{1} << 20);
    Form->Edit1->SetText(big);
    EXPECT_EQ(text->characterCount(), 1 << 20);
    text->setCursorPosition(1 << 20);
    EXPECT_EQ(Field().CursorPosition(), 1 << 20);
    EXPECT_TRUE(CaretInside());
}

TEST_F(TEditTest, TabbingIntoAFieldSelectsItsText)
{
    // Sent to the window, so each Tab goes to whatever has the focus by then. The third one
    // arrives at Edit2.
    QTest::keyClick(Vcl::WidgetOf(*Form)->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(Vcl::WidgetOf(*Form)->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(Vcl::WidgetOf(*Form)->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Vcl::WidgetOf(*Form->Edit2));
    EXPECT_EQ(EditWidget(*Form->Edit2).SelectedText(), "01234567890");
    QTest::keyClicks(Vcl::WidgetOf(*Form->Edit2), "7");
    EXPECT_EQ(Form->Edit2->Text(), "7") << "typing replaces it";
}

} // namespace
