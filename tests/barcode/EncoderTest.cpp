#include "barcode/Encoder.h"

#include <gtest/gtest.h>

#include <string>

using Barcode::EncodeDigits;

namespace {

struct TEncodeCase {
    std::string Digits;
    std::string Pattern;
    friend void PrintTo(const TEncodeCase& c, std::ostream* os) { *os << testing::PrintToString(c.Digits); }
};

class EncodeDigits_ : public testing::TestWithParam<TEncodeCase> {};

TEST_P(EncodeDigits_, GivesThePattern)
{
    EXPECT_EQ(EncodeDigits(GetParam().Digits), GetParam().Pattern) << "digits: " << GetParam().Digits;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeDigits_,
    testing::Values(
        TEncodeCase{"01234567890", "1113211222121221411113212311111111141312121331123211"},
        TEncodeCase{"", "111"},
        TEncodeCase{"7", "1111312"},
        TEncodeCase{"12a45", "11122212122"},
        TEncodeCase{"01234", "11132112221212214111132"},
        TEncodeCase{"012345", "11132112221212214111132123111111"},
        TEncodeCase{"012345x", "11132112221212214111132123111111"},
        TEncodeCase{"012345678905", "11132112221212214111132123111111111413121213311232111231"},
        TEncodeCase{"0123456789012", "111321122212122141111321231111111114131212133112321122212122"},
        TEncodeCase{"01234567890123456", "111321122212122141111321231111111114131212133112321122212122"},
        TEncodeCase{" 0123", "111"},
        TEncodeCase{"-0123", "111"},
        TEncodeCase{"+5", "111"},
        TEncodeCase{"x9", "111"},
        TEncodeCase{"9/", "1113112"},          // '/' sits just below '0'
        TEncodeCase{"9:", "1113112"},          // ':' sits just above '9'
        TEncodeCase{"1\xD9\xA3", "1112221"},   // Arabic-Indic three: bytes above 127
        TEncodeCase{std::string("4\0" "4", 3), "1111132"}));

// The length rule, for every count of leading digits from 0 to 13 and beyond.
TEST(EncodeDigits, LengthIsThreePlusFourPerDigitPlusFiveFromTheSixth)
{
    const std::string digits = "98765432109876543210";
    for (std::size_t n = 0; n <= digits.size(); ++n) {
        const std::size_t encoded = std::min<std::size_t>(n, 13);
        const std::size_t expected = 3 + 4 * encoded + (encoded >= 6 ? 5 : 0);
        const std::string pattern = EncodeDigits(digits.substr(0, n) + "end");
        EXPECT_EQ(pattern.size(), expected) << n << " digits";
        EXPECT_LE(pattern.size(), Barcode::MostPatternLength);
        EXPECT_EQ(pattern.find_first_not_of("1234"), std::string::npos) << pattern;
    }
}

} // namespace
