// Where carets and words begin and end, in a text of any length.

#include "tests/support/CaseName.h"
#include "vcl/qt/edit/TextBoundaries.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

// Checks functions that take a text and an offset in UTF-16 units and answer with other offsets.
// Each row gives one offset and the caret's step from it both ways; word edges and the limit on
// very long clusters have a test of their own.
struct TBoundaryCase {
    const char* Name;
    const char16_t* Text;
    qsizetype From;
    qsizetype Next;
    qsizetype Previous;
};

// From may lie inside a cluster: offset 2 is the middle of the emoji at 1 to 3, and it steps on to
// 3 and back to 0, as offset 1 does. At either end of the text the step outwards stays put.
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

INSTANTIATE_TEST_SUITE_P(Caret, TCaretBoundaryTest, ::testing::ValuesIn(CaretCases), TestSupport::CaseName);

TEST(TTextBoundariesTest, WordsAndOverlongClusters)
{
    const QString words = QStringLiteral("one two  three");
    EXPECT_EQ(Vcl::NextWordStart(words, 0), 4);
    EXPECT_EQ(Vcl::NextWordStart(words, 4), 9);
    EXPECT_EQ(Vcl::NextWordStart(words, 9), words.size());
    EXPECT_EQ(Vcl::PreviousWordStart(words, 9), 4);
    // From inside a word the step goes to that word's own start, while from a start, as above, it
    // goes to the word before.
    EXPECT_EQ(Vcl::PreviousWordStart(words, 6), 4);
    EXPECT_EQ(Vcl::WordAround(words, 5), (std::pair<qsizetype, qsizetype>{4, 7}));
    // The end of the text lies past the last character, yet counts as part of the last word.
    EXPECT_EQ(Vcl::WordAround(words, words.size()), (std::pair<qsizetype, qsizetype>{9, words.size()}));

    // One letter under a mebibyte of accents: a caret step stops after a
    // bounded stretch instead of walking all of it.
    const QString marks = u'a' + QString(qsizetype{1} << 20, QChar(0x0301));
    const qsizetype next = Vcl::NextCaretPosition(marks, 0);
    // A step has to make progress as well as stop early, or the caret would be stuck.
    EXPECT_GT(next, 0);
    EXPECT_LE(next, Vcl::MostBoundaryLookaround);
    const qsizetype previous = Vcl::PreviousCaretPosition(marks, marks.size());
    EXPECT_LT(previous, marks.size());
    EXPECT_GE(previous, marks.size() - Vcl::MostBoundaryLookaround);
}

} // namespace
