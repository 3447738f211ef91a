#pragma once
// Encodes decimal digits into a UPC-style width pattern: start guard, up to six
// digits, centre guard, up to seven more digits. No end guard and no check
// digit: the pattern is exactly what the digits typed give.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Barcode {

struct TDigitWidths {
    char Digit;
    std::string_view Widths; // four elements, seven modules in all
};

// The UPC-A digit set. The left half starts each digit on a space and the right
// half on a bar, so one table serves both halves.
constexpr std::array<TDigitWidths, 10> DigitWidths{{
    {'0', "3211"},
    {'1', "2221"},
    {'2', "2122"},
    {'3', "1411"},
    {'4', "1132"},
    {'5', "1231"},
    {'6', "1114"},
    {'7', "1312"},
    {'8', "1213"},
    {'9', "3112"},
}};

constexpr std::string_view StartGuard = "111"; // bar, space, bar
constexpr std::string_view CentreGuard = "11111"; // space, bar, space, bar, space
constexpr std::size_t DigitElements = 4;
constexpr std::size_t DigitsBeforeCentre = 6;
constexpr std::size_t MostDigits = 13;
constexpr std::size_t MostPatternLength = StartGuard.size() + DigitsBeforeCentre * DigitElements + CentreGuard.size() +
                                          (MostDigits - DigitsBeforeCentre) * DigitElements;

// Encodes the leading decimal digits of `digits` (at most MostDigits of them);
// the first other character ends the encoding.
std::string EncodeDigits(std::string_view digits);

} // namespace Barcode
