// A field's text on its own, with no widget and no application object: each
// case starts from a text with its caret and selection, edits it, and ends
// with the text, caret and selection expected. In the texts, `|` is the
// caret and `^` the other end of the selection, when there is one.

#include "tests/support/CaseName.h"
#include "vcl/qt/edit/LineText.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

using Vcl::TEditKind;
using Vcl::TLineChange;
using Vcl::TLineDeletion;
using Vcl::TLineMotion;
using Vcl::TLineText;

// An edit is written as data here: the factories such as Type, Paste and Move each return a TOp, a
// closure that a test body later calls on its own TLineText. SetMarked reads the row's start into
// the line, the ops run on it in order, and Marked writes the result back in the same notation, so
// a row compares as one string. The undo rows also check the changes returned, and the client rows
// the events recorded.
QString ToQString(std::u16string_view text)
{
    // QChar holds one UTF-16 unit, as char16_t does, so the view's memory can be read as QChars.
    // The length goes along because a view need not end in a null.
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The text of a marked text, and where its caret and anchor are.
void SetMarked(TLineText& line, std::u16string_view marked)
{
    // The marks are not copied into the text, so its size when a mark is met is that mark's offset
    // in UTF-16 units: `a^bc|d` gives abcd with anchor 1 and cursor 3. -1 means the mark was not
    // met.
    QString text;
    qsizetype cursor = -1;
    qsizetype anchor = -1;
    for (const char16_t c : marked) {
        if (c == u'|')
            cursor = text.size();
        else if (c == u'^')
            anchor = text.size();
        else
            text += QChar(c);
    }
    // A failure here returns from this helper only; the calling test is marked failed but still
    // runs its ops, on a line left as it was.
    ASSERT_GE(cursor, 0) << "a case's text marks its caret";
    // The text goes in first, because a new text puts the caret at 0 and forgets the history; the
    // selection is then set on it. Without a `^` both ends are the cursor, which is no selection.
    line.SetText(text);
    line.SetSelection(anchor < 0 ? cursor : anchor, cursor);
}

// The model's text with its caret and anchor marked, as UTF-8 for reading.
std::string Marked(const TLineText& line)
{
    QString text = line.Text();
    // The mark further right is inserted first, so that it does not shift the offset of the other:
    // anchor 3 and cursor 1 in abcd give abc^d, then a|bc^d.
    if (line.HasSelection() && line.Anchor() > line.Cursor())
        text.insert(line.Anchor(), u'^');
    text.insert(line.Cursor(), u'|');
    // An anchor left of the caret can wait until now, as the caret's mark went in behind it:
    // anchor 1 and cursor 3 give abc|d, then a^bc|d.
    if (line.HasSelection() && line.Anchor() < line.Cursor())
        text.insert(line.Anchor(), u'^');
    return text.toStdString();
}

std::string Utf8(std::u16string_view text) { return ToQString(text).toStdString(); }

using TOp = std::function<void(TLineText&)>;

// Typed a character at a time, an emoji's two halves together, as keys type.
TOp Type(std::u16string_view text)
{
    // The closure keeps a view, not a copy, so the characters have to outlive the test run, as
    // string literals do. Each character is an Insert of its own, which leaves joining them into
    // one undo step to the line.
    return [text](TLineText& line) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A high surrogate takes the unit after it along; one that ends the text goes in alone
            // instead of counting a unit that is not there. For an emoji units is 2, so i moves on
            // by one below and by one in the loop.
            const std::size_t units = QChar::isHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
            line.Insert(ToQString(text.substr(i, units)), TEditKind::Typed);
            i += units - 1;
        }
    };
}
// One Insert for the whole text, with the kind left to its default. The typing cases hold that to
// be a step of its own: after typing ab and pasting cd, one undo leaves ab.
TOp Paste(std::u16string_view text)
{
    return [text](TLineText& line) { line.Insert(ToQString(text)); };
}
// Start and length are in UTF-16 units and are passed on as given, so that rows can ask for a
// range that is negative, beyond the text or inside a surrogate pair.
TOp ReplaceAt(qsizetype start, qsizetype length, std::u16string_view text, TEditKind kind = TEditKind::Command)
{
    return [=](TLineText& line) { line.Replace(start, length, ToQString(text), kind); };
}
// The false lets the anchor go along with the caret, so a selection collapses; Extend passes true,
// which leaves the anchor where it is.
TOp Move(TLineMotion motion)
{
    return [=](TLineText& line) { line.Move(motion, false); };
}
TOp Extend(TLineMotion motion)
{
    return [=](TLineText& line) { line.Move(motion, true); };
}
TOp Delete(TLineDeletion deletion)
{
    return [=](TLineText& line) { line.Delete(deletion); };
}
// The anchor comes first, so an anchor greater than the cursor makes a backwards selection.
TOp Select(qsizetype anchor, qsizetype cursor)
{
    return [=](TLineText& line) { line.SetSelection(anchor, cursor); };
}
TOp SelectWordAt(qsizetype position)
{
    return [=](TLineText& line) { line.SelectWordAt(position); };
}
TOp SelectAll()
{
    return [](TLineText& line) { line.SelectAll(); };
}
// The change that Undo returns is dropped here; TLineTextUndoTest is where it is checked.
TOp Undo()
{
    return [](TLineText& line) { line.Undo(); };
}
TOp Redo()
{
    return [](TLineText& line) { line.Redo(); };
}

// Expected needs a `|` in every row, since Marked writes one whatever the state, and a `^` just
// where a selection should be left. Both texts are views, so they must be literals or live as
// long.
struct TEditCase {
    const char* Name;
    std::u16string_view Start;
    std::vector<TOp> Ops;
    std::u16string_view Expected;
};

// Shared by the replace, motion, deletion and typing tables. The prefix given to each
// instantiation keeps their rows apart, as with NextWord, which is both a motion and a deletion.
class TLineTextTest : public ::testing::TestWithParam<TEditCase> {};

TEST_P(TLineTextTest, EndsWithTheExpectedTextCaretAndSelection)
{
    TLineText line;
    SetMarked(line, GetParam().Start);
    for (const TOp& op : GetParam().Ops)
        op(line);
    // Both sides are UTF-8 strings, so a failure prints as readable text with its marks instead of
    // as a list of code units.
    EXPECT_EQ(Marked(line), Utf8(GetParam().Expected));
}

// These short names serve Move and Extend. TLineDeletion also has a NextCharacter and a NextWord,
// so the deletion rows spell out their enum.
constexpr TLineMotion NextCharacter = TLineMotion::NextCharacter;
constexpr TLineMotion PreviousCharacter = TLineMotion::PreviousCharacter;
constexpr TLineMotion NextWord = TLineMotion::NextWord;
constexpr TLineMotion PreviousWord = TLineMotion::PreviousWord;

// One Replace for every edit: kept within the text, never splitting an
// emoji's surrogate pair at either end, the caret after what went in.
const TEditCase ReplaceCases[] = {
    {"InTheMiddle", u"|abcd", {ReplaceAt(1, 2, u"xyz")}, u"axyz|d"},
    {"StartInsidePairTakesThePair", u"|a😀b", {ReplaceAt(2, 2, u"x")}, u"ax|"},
    {"EndInsidePairLeavesThePair", u"|a😀b", {ReplaceAt(0, 2, u"x")}, u"x|😀b"},
    {"BothEndsInsidePairs", u"|😀a😀", {ReplaceAt(1, 3, u"x")}, u"x|😀"},
    {"EmptyRangeInsidePairInsertsBeforeIt", u"|a😀b", {ReplaceAt(2, 0, u"x")}, u"ax|😀b"},
    {"RangeWithinOnePairIsNoChange", u"a😀b|", {ReplaceAt(2, 0, u"")}, u"a😀b|"},
    {"StartBeforeTheText", u"ab|", {ReplaceAt(-5, 6, u"x")}, u"x|b"},
    {"StartAfterTheText", u"|ab", {ReplaceAt(10, 3, u"x")}, u"abx|"},
    {"LengthBeyondTheText", u"|ab", {ReplaceAt(1, std::numeric_limits<qsizetype>::max(), u"")}, u"a|"},
    {"NegativeLengthInserts", u"|ab", {ReplaceAt(1, -3, u"x")}, u"ax|b"},
    {"WholeText", u"^abc|", {Paste(u"xy")}, u"xy|"},
    {"PasteOverSelection", u"a|bc^d", {Paste(u"😀")}, u"a😀|d"},
    {"SelectionIsKeptOnWholeCodePoints", u"|a😀b", {Select(2, 4)}, u"a^😀b|"},
};
// Both ends of a range round down to the start of a pair they fall in. In a😀b the pair is units 1
// and 2, so 2 to 4 becomes 1 to 4 and takes the emoji, while 0 to 2 becomes 0 to 1 and leaves it.
// The end counts from the start as given: -5 with length 6 ends at 1, so just the a of ab goes.
INSTANTIATE_TEST_SUITE_P(Replace, TLineTextTest, ::testing::ValuesIn(ReplaceCases), TestSupport::CaseName);

// The caret by character, word and line, with and without Shift.
const TEditCase MotionCases[] = {
    {"NextCharacterStepsOverAnEmoji", u"|😀b", {Move(NextCharacter)}, u"😀|b"},
    {"NextCharacterStepsOverAnAccent", u"|e\u0301x", {Move(NextCharacter)}, u"e\u0301|x"},
    {"PreviousCharacterAtStartStays", u"|ab", {Move(PreviousCharacter)}, u"|ab"},
    {"NextCharacterStepsOnFromASelectionsCaret", u"a|bc^d", {Move(NextCharacter)}, u"ab|cd"},
    {"PreviousCharacterStepsOnFromASelectionsCaret", u"a^bc|d", {Move(PreviousCharacter)}, u"ab|cd"},
    {"ExtendShrinksTheSelection", u"a^bc|d", {Extend(PreviousCharacter)}, u"a^b|cd"},
    {"ExtendPastTheAnchor", u"a^b|cd", {Extend(PreviousCharacter), Extend(PreviousCharacter)}, u"|a^bcd"},
    {"NextWord", u"|one two  three", {Move(NextWord), Move(NextWord)}, u"one two  |three"},
    {"NextWordAtTheEndStays", u"one|", {Move(NextWord)}, u"one|"},
    {"PreviousWordFromInsideAWord", u"one tw|o", {Move(PreviousWord)}, u"one |two"},
    {"PreviousWordFromAWordStart", u"one |two", {Move(PreviousWord)}, u"|one two"},
    {"WordMoveWithSelectionGoesFromTheCaret", u"a^b|c de", {Move(NextWord)}, u"abc |de"},
    {"ExtendByWord", u"|one two", {Extend(NextWord)}, u"^one |two"},
    {"LineStartCollapses", u"a^bc|", {Move(TLineMotion::LineStart)}, u"|abc"},
    {"LineStartExtendsBackwards", u"ab|cd", {Extend(TLineMotion::LineStart)}, u"|ab^cd"},
    {"LineEndExtends", u"ab|cd", {Extend(TLineMotion::LineEnd)}, u"ab^cd|"},
    {"SelectAll", u"ab|cd", {SelectAll()}, u"^abcd|"},
    {"WordAtAPosition", u"|12 345 6789", {SelectWordAt(4)}, u"12 ^345| 6789"},
    {"WordAtAPunctuationRun", u"|foo.,bar", {SelectWordAt(4)}, u"foo^.,|bar"},
    {"SpacesAtAPositionGoWithTheWordBefore", u"|a  b", {SelectWordAt(2)}, u"^a | b"},
};
// A plain character move steps from the caret even when there is a selection, instead of stopping
// at the selection's edge: from a|bc^d the next character is ab|cd.
INSTANTIATE_TEST_SUITE_P(Motion, TLineTextTest, ::testing::ValuesIn(MotionCases), TestSupport::CaseName);

// A word deletion with a selection first moves the caret by a word, the anchor staying, then
// removes what is selected. In `o^ne tw|o` the caret goes back from 6 to 4, so units 1 to 4 are
// removed and o|two is left. Forward deletion by character takes a whole cluster, backward
// deletion one code point.
const TEditCase DeletionCases[] = {
    {"NextCharacterTakesTheCluster", u"|e\u0301x", {Delete(TLineDeletion::NextCharacter)}, u"|x"},
    {"NextCharacterAtTheEnd", u"ab|", {Delete(TLineDeletion::NextCharacter)}, u"ab|"},
    {"PreviousCodePointTakesTheAccentAlone", u"e\u0301|", {Delete(TLineDeletion::PreviousCodePoint)}, u"e|"},
    {"PreviousCodePointTakesAWholeEmoji", u"a😀|b", {Delete(TLineDeletion::PreviousCodePoint)}, u"a|b"},
    {"PreviousCodePointAtTheStart", u"|ab", {Delete(TLineDeletion::PreviousCodePoint)}, u"|ab"},
    {"NextWord", u"|one two", {Delete(TLineDeletion::NextWord)}, u"|two"},
    {"PreviousWord", u"one two|", {Delete(TLineDeletion::PreviousWord)}, u"one |"},
    {"CharacterTakesTheSelection", u"o^ne| two", {Delete(TLineDeletion::NextCharacter)}, u"o| two"},
    {"NextWordStretchesTheSelection", u"o^ne| two", {Delete(TLineDeletion::NextWord)}, u"o|two"},
    {"PreviousWordShrinksTheSelection", u"o^ne tw|o", {Delete(TLineDeletion::PreviousWord)}, u"o|two"},
    {"PreviousWordAtTheStartTakesNothing", u"|ab", {Delete(TLineDeletion::PreviousWord)}, u"|ab"},
    {"BackwardsSelection", u"o|ne^ two", {Delete(TLineDeletion::PreviousCodePoint)}, u"o| two"},
};
INSTANTIATE_TEST_SUITE_P(Deletion, TLineTextTest, ::testing::ValuesIn(DeletionCases), TestSupport::CaseName);

// What one undo takes back: a typed run in one go, anything else a step.
const TEditCase TypingCases[] = {
    {"TypedRunIsOneStep", u"12|", {Type(u"345"), Undo()}, u"12|"},
    {"TypedOverASelectionIsOneStep", u"a^bc|", {Type(u"xy"), Undo()}, u"a^bc|"},
    {"CaretMoveEndsTheRun", u"12|", {Type(u"345"), Move(PreviousCharacter), Type(u"x"), Undo()}, u"1234|5"},
    {"CaretMoveEndsTheRunTwoUndos",
     u"12|",
     {Type(u"345"), Move(PreviousCharacter), Type(u"x"), Undo(), Undo()},
     u"12|"},
    {"CaretPutBackInPlaceKeepsTheRun", u"ab|", {Type(u"c"), Select(3, 3), Type(u"d"), Undo()}, u"ab|"},
    {"BackspacesAreOneStep",
     u"abcd|",
     {Delete(TLineDeletion::PreviousCodePoint), Delete(TLineDeletion::PreviousCodePoint), Undo()},
     u"abcd|"},
    {"BackspaceAfterTypingIsAStep", u"|", {Type(u"ab"), Delete(TLineDeletion::PreviousCodePoint), Undo()}, u"ab|"},
    {"TypingAfterADeletedSelectionJoinsIt",
     u"^abc|",
     {Delete(TLineDeletion::NextCharacter), Type(u"xy"), Undo()},
     u"^abc|"},
    {"PasteIsAStepOfItsOwn", u"|", {Type(u"ab"), Paste(u"cd"), Type(u"ef"), Undo()}, u"abcd|"},
    {"PasteDoesNotJoinTheRun", u"|", {Type(u"ab"), Paste(u"cd"), Undo()}, u"ab|"},
    {"DeletionEndsTheRun", u"|", {Type(u"ab"), Delete(TLineDeletion::PreviousCodePoint), Type(u"c"), Undo()}, u"a|"},
    {"DeletingNothingKeepsTheRun", u"|", {Type(u"a"), Delete(TLineDeletion::NextCharacter), Type(u"b"), Undo()}, u"|"},
    {"TypedRunOfEmoji", u"x|", {Type(u"😀😀"), Undo()}, u"x|"},
    {"TypedAfterUndoingAWholeStepIsAStep", u"|", {Paste(u"x"), Type(u"a"), Undo(), Type(u"b"), Undo()}, u"x|"},
    {"TypedAfterAnUndoJoinsWhatIsLeft",
     u"|",
     {Type(u"ab"), Delete(TLineDeletion::PreviousCodePoint), Undo(), Type(u"c"), Undo()},
     u"|"},
    {"RedoAfterUndo", u"12|", {Type(u"345"), Undo(), Redo()}, u"12345|"},
    {"TypingForgetsRedo", u"12|", {Type(u"3"), Undo(), Type(u"4"), Redo()}, u"124|"},
    {"TypedReplacementsContinueTheRun",
     u"ab|",
     {ReplaceAt(2, 0, u"c", TEditKind::Typed), ReplaceAt(3, 0, u"d", TEditKind::Typed), Undo()},
     u"ab|"},
    {"TypedElsewhereWithoutACaretMoveJoinsTheStep",
     u"ab|",
     {ReplaceAt(2, 0, u"c", TEditKind::Typed), ReplaceAt(0, 0, u"d", TEditKind::Typed), Undo()},
     u"ab|"},
    {"RedoGoesOnToWhereTheCaretWasMoved",
     u"|",
     {Type(u"ab"), Move(PreviousCharacter), Type(u"c"), Undo(), Undo(), Redo()},
     u"ab|"},
    {"ANewTextIsNotUndone", u"12|", {Undo()}, u"12|"},
};
// Typing joins whatever typed step is on top of the history. After ab, a backspace and its undo,
// that is ab again, so a typed c joins it and one undo empties the text. After a paste, a typed a
// and its undo, the paste is on top, so a typed b starts a step.
INSTANTIATE_TEST_SUITE_P(Typing, TLineTextTest, ::testing::ValuesIn(TypingCases), TestSupport::CaseName);

// Undo and redo say what they changed, and bring the selection back.
struct TUndoCase {
    const char* Name;
    std::u16string_view Start;
    TOp Edit;
    // Compared twice: after the edit, and again after the redo.
    std::u16string_view Edited;
    // What undo changes: at At, Removed gives way to Inserted.
    qsizetype At;
    // Seen from the undo, so the edit's own text is what is removed: typing 345 gives Removed 345
    // and an empty Inserted. The redo is checked with the two swapped.
    std::u16string_view Removed;
    std::u16string_view Inserted;
    // Not the same as Start in every row: deleting a word from `|one two` first selects it, and
    // undo brings back `^one |two`.
    std::u16string_view Undone;
};

class TLineTextUndoTest : public ::testing::TestWithParam<TUndoCase> {};

// The assertion ends this helper before an empty optional is read, but the calling test goes on.
void ExpectChange(const std::optional<TLineChange>& change, qsizetype start, std::u16string_view removed,
                  std::u16string_view inserted)
{
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->Start, start);
    EXPECT_EQ(change->Removed.toStdString(), Utf8(removed));
    EXPECT_EQ(change->Inserted.toStdString(), Utf8(inserted));
    // Redo is expected to give this cause too, as both directions are checked here.
    EXPECT_EQ(change->Cause, Vcl::TLineCause::Undone);
}

// A row's edit has to amount to exactly one step, because after a single undo nothing more may be
// left to undo, and after a single redo nothing more to redo.
TEST_P(TLineTextUndoTest, ReturnsTheChangeAndRestoresTheSelection)
{
    const TUndoCase& c = GetParam();
    TLineText line;
    SetMarked(line, c.Start);
    c.Edit(line);
    // Stops here if the edit itself went wrong, since the changes checked below would then mean
    // little.
    ASSERT_EQ(Marked(line), Utf8(c.Edited));
    ASSERT_TRUE(line.CanUndo());

    ExpectChange(line.Undo(), c.At, c.Removed, c.Inserted);
    EXPECT_EQ(Marked(line), Utf8(c.Undone));
    EXPECT_FALSE(line.CanUndo());
    ASSERT_TRUE(line.CanRedo());

    ExpectChange(line.Redo(), c.At, c.Inserted, c.Removed);
    EXPECT_EQ(Marked(line), Utf8(c.Edited));
    EXPECT_FALSE(line.CanRedo());
    EXPECT_FALSE(line.Redo().has_value()) << "nothing more to do again";
}

// The offsets are those of the range really changed. AlignedReplace asks for 2 to 4 but starts
// inside the emoji, so the change is at 1 and undo puts back both the emoji and the b.
const TUndoCase UndoCases[] = {
    {"TypedRun", u"12|", Type(u"345"), u"12345|", 2, u"345", u"", u"12|"},
    {"TypedOverASelection", u"1^23|4", Type(u"x"), u"1x|4", 1, u"x", u"23", u"1^23|4"},
    {"PastedOverABackwardsSelection", u"1|23^4", Paste(u"xy"), u"1xy|4", 1, u"xy", u"23", u"1|23^4"},
    {"WholeTextPastedOver", u"^abc|", Paste(u"xyz"), u"xyz|", 0, u"xyz", u"abc", u"^abc|"},
    {"BackspaceOverAnEmoji", u"a😀|b", Delete(TLineDeletion::PreviousCodePoint), u"a|b", 1, u"", u"😀", u"a😀|b"},
    {"DeletedWord", u"|one two", Delete(TLineDeletion::NextWord), u"|two", 0, u"", u"one ", u"^one |two"},
    {"AlignedReplace", u"|a😀b", ReplaceAt(2, 2, u"x"), u"ax|", 1, u"x", u"😀b", u"|a😀b"},
};
INSTANTIATE_TEST_SUITE_P(Undo, TLineTextUndoTest, ::testing::ValuesIn(UndoCases), TestSupport::CaseName);

TEST(TLineTextHistoryTest, NothingToUndoOrRedoIsNoChange)
{
    TLineText line;
    EXPECT_FALSE(line.Undo().has_value());
    EXPECT_FALSE(line.Redo().has_value());
    // Gives the line a step to undo, so that the new text has a history to forget.
    line.Insert(QStringLiteral("12"), TEditKind::Typed);
    line.SetText(QStringLiteral("new"));
    EXPECT_FALSE(line.CanUndo()) << "a new text forgets the history";
    EXPECT_FALSE(line.Undo().has_value());
    EXPECT_EQ(line.Text(), "new");
}

// The history keeps the latest steps within its limit, the oldest forgotten,
// and the latest whatever its size.
TEST(TLineTextHistoryTest, KeepsTheLatestStepsWithinItsLimit)
{
    const qsizetype mebi = qsizetype{1} << 20;
    TLineText line;
    // The default kind makes each insert a step, where typed ones would join into one, and each
    // step has its own digit to be known by. Six are enough only while the limit is below 8 mebi:
    // at 8 the count expected below would be 7.
    for (int i = 0; i < 6; ++i)
        line.Insert(QString(mebi, QChar(u'0' + i)));
    int undone = 0;
    // Ends when Undo returns no change, so the count is of the steps that were kept.
    while (const std::optional<TLineChange> change = line.Undo()) {
        EXPECT_EQ(change->Removed.front(), QChar(u'5' - undone)) << "latest first";
        ++undone;
    }
    // One step fewer than the limit divided by a step's size: a limit of 4 mebi would mean 3 steps
    // undone and 3 mebi of text left.
    EXPECT_EQ(undone, static_cast<int>(Vcl::TEditHistory::MostCharacters / mebi) - 1);
    EXPECT_EQ(line.Text().size(), (6 - undone) * mebi) << "what was forgotten stays";

    // Clears the history as well as the text, so the next insert is the only step there is.
    line.SetText(QString());
    line.Insert(QString(2 * Vcl::TEditHistory::MostCharacters, u'1'));
    const std::optional<TLineChange> change = line.Undo();
    ASSERT_TRUE(change.has_value()) << "the latest step is kept whatever its size";
    EXPECT_EQ(change->Removed.size(), 2 * Vcl::TEditHistory::MostCharacters);
    EXPECT_TRUE(line.Text().isEmpty());
}

// What the field's view is told, and that it is told once the change is
// made: each event carries the text, caret and selection it found.
class TRecordingClient : public Vcl::TLineTextClient {
public:
    explicit TRecordingClient(const TLineText& line) : Line_(line) {}
    void TextChanged(const TLineChange& change) override
    {
        // Reads the line during the call, so an event sent too early would show the old text.
        // Replacing bc in `a^bc|` by x gives "text 1 -bc +x = ax|". A new text alone has its own
        // prefix; an undo reads like an edit.
        Events.push_back((change.Cause == Vcl::TLineCause::NewText ? "new text " : "text ") +
                         std::to_string(change.Start) + " -" + change.Removed.toStdString() + " +" +
                         change.Inserted.toStdString() + " = " + Marked(Line_));
    }
    // The argument is not recorded; the selection written down is the line's own at that moment.
    void SelectionChanged(Vcl::TSelectionSet) override { Events.push_back("selection = " + Marked(Line_)); }

    std::vector<std::string> Events;

private:
    // A reference, so the line has to outlive the client's use of it.
    const TLineText& Line_;
};

// An empty Events is a check too: the ops must then tell the client nothing.
struct TNotifyCase {
    const char* Name;
    std::u16string_view Start;
    std::vector<TOp> Ops;
    std::vector<std::string> Events;
};

class TLineTextClientTest : public ::testing::TestWithParam<TNotifyCase> {};

TEST_P(TLineTextClientTest, IsToldOfEachChangeOnceItIsMade)
{
    TLineText line;
    SetMarked(line, GetParam().Start);
    TRecordingClient client(line);
    // Set after the starting text and selection, so that their own events are not recorded.
    line.SetClient(&client);
    for (const TOp& op : GetParam().Ops)
        op(line);
    EXPECT_EQ(client.Events, GetParam().Events);
}

// An edit sends one text event and no separate selection event, though the caret moves. Setting a
// selection is told even where nothing moved, while an edit that changes nothing is silent.
const TNotifyCase NotifyCases[] = {
    {"Typed", u"ab|", {Type(u"c")}, {"text 2 - +c = abc|"}},
    {"ReplaceReportsTheAlignedRange", u"|a😀b", {ReplaceAt(2, 1, u"x")}, {"text 1 -😀 +x = ax|b"}},
    {"NothingToChangeTellsNothing", u"ab|", {ReplaceAt(1, 0, u""), Delete(TLineDeletion::NextCharacter)}, {}},
    {"SelectionEvenWhereItWas", u"ab|", {Select(2, 2)}, {"selection = ab|"}},
    {"Motion", u"a^b|", {Move(PreviousCharacter)}, {"selection = a|b"}},
    {"NewText", u"ab|", {[](TLineText& line) { line.SetText(QStringLiteral("xy")); }}, {"new text 0 -ab +xy = |xy"}},
    {"UndoAndRedo",
     u"a^bc|",
     {Type(u"x"), Undo(), Redo()},
     {"text 1 -bc +x = ax|", "text 1 -x +bc = a^bc|", "text 1 -bc +x = ax|"}},
    {"NothingToUndo", u"ab|", {Undo(), Redo()}, {}},
};
INSTANTIATE_TEST_SUITE_P(Client, TLineTextClientTest, ::testing::ValuesIn(NotifyCases), TestSupport::CaseName);

} // namespace
