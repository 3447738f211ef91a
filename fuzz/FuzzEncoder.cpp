// Any text through the digit encoder. The expected pattern is worked out here
// from the UPC-A module codes rather than from the encoder's own width table,
// so a wrong table entry is caught as well as a wrong loop.

#include "barcode/Encoder.h"
#include "fuzz/FuzzCheck.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using Fuzz::Check;

// UPC-A left-hand digit codes, one character per module, '1' for a bar.
constexpr std::array<std::string_view, 10> ModuleCodes{
    "0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011",
};

// "0001101" is a space of 3, a bar of 2, a space of 1 and a bar of 1: "3211".
std::string RunLengths(std::string_view modules)
{
    std::string widths;
    std::size_t run = 1;
    for (std::size_t i = 1; i <= modules.size(); ++i) {
        if (i < modules.size() && modules[i] == modules[i - 1]) {
            ++run;
        } else {
            widths += static_cast<char>('0' + run);
            run = 1;
        }
    }
    return widths;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t LeadingDigits(std::string_view text)
{
    constexpr std::size_t MostExamined = 13;
    std::size_t n = 0;
    while (n < text.size() && n < MostExamined && IsAsciiDigit(text[n]))
        ++n;
    return n;
}

// Start guard, the first six digits, the centre guard once six digits are
// there, then the rest.
std::string ExpectedPattern(std::string_view digits)
{
    std::string pattern = "111";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        pattern += RunLengths(ModuleCodes[static_cast<std::size_t>(digits[i] - '0')]);
        if (i == 5)
            pattern += "11111";
    }
    return pattern;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string pattern = Barcode::EncodeDigits(text);

    const std::size_t n = LeadingDigits(text);
    const std::size_t centre = n >= 6 ? 5 : 0;
    std::size_t modules = 0;
    for (char c : pattern) {
        Check(c >= '1' && c <= '4', "every character of a pattern is a width '1'..'4'");
        modules += static_cast<std::size_t>(c - '0');
    }
    Check(pattern.size() == 3 + 4 * n + centre, "n leading digits give 3 + 4n characters, + 5 from six digits on");
    Check(modules == 3 + 7 * n + centre, "n leading digits give 3 + 7n modules, + 5 from six digits on");
    Check(pattern.size() <= 60, "no pattern is longer than 60 characters");
    Check(pattern == ExpectedPattern(text.substr(0, n)), "the pattern is the UPC-A code of the leading digits");
    Check(Barcode::EncodeDigits(text.substr(0, n)) == pattern,
          "whatever follows the leading digits (or a fourteenth digit) changes nothing");
    return 0;
}
