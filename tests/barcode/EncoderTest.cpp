/*
 * Checks the encoder that turns text into a string of element widths, in two ways. A table pins
 * the whole pattern for chosen inputs, mostly around where reading stops; a sweep over digit
 * counts pins only the length and the characters used, on both sides of the sixth and the
 * thirteenth digit.
 */
#include "barcode/Encoder.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

using Barcode::EncodeDigits;

namespace {

using TestSupport::PrintTo; // a table row prints as its name

struct TEncodeCase {
    const char* Name;
    // A std::string rather than a char pointer, so that a row can hold a NUL with more text after
    // it.
    std::string Digits;
    std::string Pattern;
};

class EncodeDigits_ : public testing::TestWithParam<TEncodeCase> {};

TEST_P(EncodeDigits_, GivesThePattern)
{
    EXPECT_EQ(EncodeDigits(GetParam().Digits), GetParam().Pattern) << "digits: " << GetParam().Digits;
}

// "7" gives the opening 111 and then 1312; the sixth digit also brings 11111. The NUL row splits
// its literal because "\04" would be read as one octal escape, and passes the length 3 to keep the
// bytes after the NUL.
const TEncodeCase EncodeCases[] = {
    {"ElevenDigits", "01234567890", "1113211222121221411113212311111111141312121331123211"},
    {"EmptyText", "", "111"},
    {"OneDigit", "7", "1111312"},
    {"LetterEndsTheDigits", "12a45", "11122212122"},
    {"FiveDigits", "01234", "11132112221212214111132"},
    {"SixDigits", "012345", "11132112221212214111132123111111"},
    {"SixDigitsThenALetter", "012345x", "11132112221212214111132123111111"},
    {"TwelveDigits", "012345678905", "11132112221212214111132123111111111413121213311232111231"},
    {"ThirteenDigits", "0123456789012", "111321122212122141111321231111111114131212133112321122212122"},
    {"SeventeenDigits", "01234567890123456", "111321122212122141111321231111111114131212133112321122212122"},
    {"LeadingSpace", " 0123", "111"},
    {"LeadingMinus", "-0123", "111"},
    {"LeadingPlus", "+5", "111"},
    {"LeadingLetter", "x9", "111"},
    {"SlashJustBelowZero", "9/", "1113112"},
    {"ColonJustAboveNine", "9:", "1113112"},
    {"ArabicIndicThree", "1\xD9\xA3", "1112221"}, // bytes above 127
    {"NulEndsTheDigits",
     std::string("4\0"
                 "4",
                 3),
     "1111132"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EncodeDigits_, testing::ValuesIn(EncodeCases), TestSupport::CaseName);

// The length rule, for every count of leading digits from 0 to 13 and beyond.
TEST(EncodeDigits, LengthIsThreePlusFourPerDigitPlusFiveFromTheSixth)
{
    const std::string digits = "98765432109876543210";
    for (std::size_t n = 0; n <= digits.size(); ++n) {
        // Digits past the thirteenth add nothing: 5 digits give 23, 6 give 32, 13 and 20 both give
        // 60.
        const std::size_t encoded = std::min<std::size_t>(n, 13);
        const std::size_t expected = 3 + 4 * encoded + (encoded >= 6 ? 5 : 0);
        const std::string pattern = EncodeDigits(digits.substr(0, n) + "end");
        EXPECT_EQ(pattern.size(), expected) << n << " digits";
        EXPECT_LE(pattern.size(), Barcode::MostPatternLength);
        EXPECT_EQ(pattern.find_first_not_of("1234"), std::string::npos) << pattern;
    }
}

} // namespace
