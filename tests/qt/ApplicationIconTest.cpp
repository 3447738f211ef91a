// The icon's XPM text as the layer reads it: what the header promises is
// checked against the lines there are, so anything else must come back as no
// picture rather than a read past the text's end.

#include "vcl/qt/application/ApplicationIcon.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The header line says 2 wide, 2 high, 2 colours and 1 character a pixel, so two colour lines and
// then two rows must follow. The rows put red on one diagonal and leave the other transparent. The
// word in quotes inside the comment would be taken for the header if comments were not skipped.
constexpr std::string_view TwoByTwo = R"(/* XPM */
static const char *icon[] = {
/* width height colours chars-per-pixel, then "quoted" comments are skipped */
"2 2 2 1",
"  c None",
"x c #FF0000",
"x ",
" x"};
)";

TEST(ReadXpmTest, ReadsTheLinesOfAWellFormedPicture)
{
    const QImage picture = Vcl::ReadXpm(TwoByTwo);
    // A null or smaller picture ends the test here, before pixels outside it are asked for.
    ASSERT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0xFF, 0, 0));
    // None is told by its alpha alone; the colour beneath it does not matter here.
    EXPECT_EQ(picture.pixelColor(1, 0).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(0xFF, 0, 0));
}

// Two characters a pixel, the colour after a monochrome key, keys that share
// their first character.
TEST(ReadXpmTest, ReadsTwoCharactersAPixel)
{
    // The row splits in pairs as ba, ab, aa, so a reader matching on one character would confuse
    // ab with aa. The text also shows that quoted strings suffice, with no C declaration around
    // them.
    const QImage picture = Vcl::ReadXpm(R"("3 1 3 2", "ab m black c #010203", "ba c #0A0B0C", "aa c None", "baabaa")");
    ASSERT_EQ(picture.size(), QSize(3, 1));
    EXPECT_EQ(picture.pixel(0, 0), 0xFF0A0B0Cu);
    EXPECT_EQ(picture.pixel(1, 0), 0xFF010203u);
    EXPECT_EQ(picture.pixel(2, 0), 0u);
}

TEST(ReadXpmTest, MalformedTextGivesNoPicture)
{
    // Where the line count is wrong, the header decides it: "2 2 3 1" needs 3 colours and 2 rows,
    // five lines, but four follow. With the zero width the empty rows do fit the header, so the
    // width itself must be refused.
    const struct {
        const char* What;
        std::string_view Text;
    } cases[] = {
        {"nothing", ""},
        {"no lines", "/* XPM */ static const char *icon[] = {};"},
        {"a string left open", R"("2 2 2 1", "  c None", "x c #FF0000", "x ", " x)"},
        {"fewer rows than the header says", R"("2 3 2 1", "  c None", "x c #FF0000", "x ", " x")"},
        {"fewer colours than the header says", R"("2 2 3 1", "  c None", "x c #FF0000", "x ", " x")"},
        {"a row shorter than the width", R"("2 2 2 1", "  c None", "x c #FF0000", "x", " x")"},
        {"a row longer than the width", R"("2 2 2 1", "  c None", "x c #FF0000", "x  ", " x")"},
        {"a colour line with no colour", R"("2 2 2 1", " ", "x c #FF0000", "x ", " x")"},
        {"a header of three numbers", R"("2 2 2", "  c None", "x c #FF0000", "x ", " x")"},
        {"a header that is no number", R"("2 two 2 1", "  c None", "x c #FF0000", "x ", " x")"},
        {"a zero width", R"("0 2 2 1", "  c None", "x c #FF0000", "", "")"},
        {"a negative height", R"("2 -2 2 1", "  c None", "x c #FF0000")"},
        {"too many characters a pixel", R"("1 1 1 3", "abc c None", "abc")"},
        {"wider than the most", R"("257 1 1 1", "  c None")"},
        {"a header past int", R"("99999999999 1 1 1", "  c None", " ")"},
        {"a pixel of no colour given", R"("2 1 1 1", "x c #FF0000", "xy")"},
        {"a colour by name", R"("1 1 1 1", "x c red", "x")"},
        {"a colour of three digits", R"("1 1 1 1", "x c #F00", "x")"},
        {"a colour that is no number", R"("1 1 1 1", "x c #FF00GG", "x")"},
        {"a colour line with no c key", R"("1 1 1 1", "x m white", "x")"},
    };
    // A failed row is reported by its What and the remaining rows are still tried.
    for (const auto& c : cases)
        EXPECT_TRUE(Vcl::ReadXpm(c.Text).isNull()) << c.What;
}

} // namespace
