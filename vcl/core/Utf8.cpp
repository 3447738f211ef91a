/*
 * Checks and writes UTF-8 one sequence at a time. The check derives the length from the lead byte
 * and then tests each following byte against a range; the encoder picks the length from the size
 * of the code point.
 */
#include "vcl/core/Utf8.h"

namespace Vcl {

std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return 1;
    // The second byte's range is narrower after the leads that would
    // otherwise begin an overlong form, a surrogate or a code point too high.
    std::size_t length = 0;
    // Only the second byte can have a narrower range: after 0xE0 it starts at 0xA0, because 0xE0
    // 0x9F 0xBF would spell U+07FF, which fits in two bytes.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of text counts as malformed, and no byte past the end is read.
    if (text.size() - pos < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if (next < low || next > high)
            return 0;
        // From the third byte on, the full continuation range applies again.
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

std::size_t EncodeUtf8(char32_t code, char* out)
{
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        // For U+00E9 the upper bits give 0xC0 | 3 = 0xC3 and the lower six give 0x80 | 0x29 =
        // 0xA9.
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

} // namespace Vcl
