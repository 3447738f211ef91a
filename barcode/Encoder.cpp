#include "Encoder.h"

#include <algorithm>

namespace Barcode {

namespace {

static_assert([] {
    for (std::size_t d = 0; d < DigitWidths.size(); ++d) {
        int modules = 0;
        for (char c : DigitWidths[d].Widths)
            modules += c - '0';
        if (DigitWidths[d].Digit != char('0' + d) || DigitWidths[d].Widths.size() != DigitElements ||
            modules != 7)
            return false;
    }
    return true;
}(), "every digit is four elements of seven modules, in digit order");

bool IsDigit(char c)
{
    // Signed 8-bit comparison: bytes above 127 are never digits.
    const auto value = static_cast<signed char>(c);
    return value >= '0' && value <= '9';
}

} // namespace

std::string EncodeDigits(std::string_view digits)
{
    // Built in a fixed buffer of the longest pattern and copied out once: the
    // encoder runs on every click, and growing a string piece by piece costs
    // several times the encoding itself.
    std::array<char, MostPatternLength> buffer{};
    std::size_t length = 0;
    const auto append = [&](std::string_view piece) {
        std::copy(piece.begin(), piece.end(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
        length += piece.size();
    };

    append(StartGuard);
    for (std::size_t i = 0; i < MostDigits; ++i) {
        // The centre guard goes in as soon as six digits are encoded, whether
        // a seventh follows or not.
        if (i == DigitsBeforeCentre)
            append(CentreGuard);
        if (i >= digits.size() || !IsDigit(digits[i]))
            break;
        append(DigitWidths[static_cast<std::size_t>(digits[i] - '0')].Widths);
    }
    return std::string(buffer.data(), length);
}

} // namespace Barcode
