#include "barcode/Encoder.h"

#include <algorithm>
#include <cstring>

namespace Barcode {

namespace {

static_assert(
    [] {
        for (std::size_t d = 0; d < DigitWidths.size(); ++d) {
            int modules = 0;
            for (char c : DigitWidths[d].Widths)
                modules += c - '0';
            if (DigitWidths[d].Digit != char('0' + d) || DigitWidths[d].Widths.size() != DigitElements || modules != 7)
                return false;
        }
        return true;
    }(),
    "every digit is four elements of seven modules, in digit order");

bool IsDigit(char c)
{
    // Signed 8-bit comparison: bytes above 127 are never digits.
    const auto value = static_cast<signed char>(c);
    return value >= '0' && value <= '9';
}

// Copies a piece whose size is known here, so that each copy is one store.
template <std::size_t Size>
char* Put(char* out, std::string_view piece)
{
    std::memcpy(out, piece.data(), Size);
    return out + Size;
}

char* PutDigits(char* out, std::string_view digits)
{
    for (char c : digits)
        out = Put<DigitElements>(out, DigitWidths[static_cast<std::size_t>(c - '0')].Widths);
    return out;
}

} // namespace

std::string EncodeDigits(std::string_view digits)
{
    // The first character that is not a digit ends the encoding.
    std::size_t count = 0;
    while (count < MostDigits && count < digits.size() && IsDigit(digits[count]))
        ++count;

    // Built in a buffer of the longest pattern and copied out once: growing a
    // string piece by piece costs several times the encoding itself.
    char buffer[MostPatternLength];
    char* out = Put<StartGuard.size()>(buffer, StartGuard);
    out = PutDigits(out, digits.substr(0, std::min(count, DigitsBeforeCentre)));
    // The centre guard is there as soon as six digits are, whether a seventh
    // follows or not.
    if (count >= DigitsBeforeCentre) {
        out = Put<CentreGuard.size()>(out, CentreGuard);
        out = PutDigits(out, digits.substr(DigitsBeforeCentre, count - DigitsBeforeCentre));
    }
    return std::string(buffer, out);
}

} // namespace Barcode
