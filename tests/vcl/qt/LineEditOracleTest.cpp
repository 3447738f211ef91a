// Our field against Qt's own line edit, which every other field of a Qt
// desktop is: the same keys and mouse events sent to both, the same text in
// the same font at the same size, and after every step their text, caret,
// selection, clipboard and primary selection compared. A named table holds
// the cases worth reading one by one; random sequences from a fixed seed hold
// the rest. Where they differ, the test names the first step that differed
// and the whole sequence up to it.
//
// Where the field differs from Qt's line edit on purpose, the sequences
// keep clear of it: FieldOracle.h lists how.

#include "tests/support/CaseName.h"
#include "tests/vcl/qt/FieldOracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace FieldOracle;

class TLineEditOracle : public TQuickClicks {};

class TLineEditOracleCase : public TLineEditOracle, public ::testing::WithParamInterface<TCase> {};

TEST_P(TLineEditOracleCase, EndsAsQtsLineEdit)
{
    const TOutcome outcome = RunCase(GetParam());
    EXPECT_FALSE(outcome.Divergence.has_value()) << *outcome.Divergence;
    EXPECT_FALSE(outcome.OracleLeftItsText) << "the case runs into Qt's redo fault";
}

// Twice as wide as the field.
constexpr const char16_t* LongText =
    u"0123456789 abcdefghij 0123456789 abcdefghij 0123456789 abcdefghij 0123456789 abcdefghij";

const TCase OracleCases[] = {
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
    {"DeleteNextWordWithABackwardsSelection", u"hello world", 5, {Key(Qt::Key_Home, Shift), Key(Qt::Key_Delete, Ctrl)}},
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
    {"TypingAfterAnUndoJoinsWhatIsLeft", u"", 0, {Type(u"ab"), Key(Qt::Key_Backspace), Undo, Type(u"1"), Undo}},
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
    {"DragPastTheLeftEdgeOfAScrolledField",
     LongText,
     0,
     {Key(Qt::Key_End), Drag(Pixel(300), -700, "drag at x 300 by -700")}},
    {"DoubleClickInAScrolledField", LongText, 0, {Key(Qt::Key_End), DoubleClick(Pixel(300), "double-click at x 300")}},
    {"ShiftClickInAScrolledField",
     LongText,
     0,
     {Key(Qt::Key_End), Key(Qt::Key_Left, Ctrl), Click(Pixel(200), "Shift+click at x 200", Qt::LeftButton, Shift)}},
};
INSTANTIATE_TEST_SUITE_P(Cases, TLineEditOracleCase, ::testing::ValuesIn(OracleCases), TestSupport::CaseName);

TEST_F(TLineEditOracle, RandomSequencesEndAsQtsLineEdit)
{
    const TRandomOutcome run = RunRandomSequences(20261231);
    EXPECT_EQ(run.Differed, 0) << run.Differed << " of " << TRandomSequences::Sequences
                               << " sequences ended otherwise than in Qt's line edit; the first:\n"
                               << run.FirstDiffered;
    RecordProperty("SequencesIntoQtsRedoFault", run.IntoQtsFault);
}

} // namespace
