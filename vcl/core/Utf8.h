#pragma once
// UTF-8 as the form layout needs it: telling well-formed sequences from the
// rest, and writing a code point given by number.

#include <cstddef>
#include <string_view>

namespace Vcl {

constexpr char32_t MostCodePoint = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;

// Length of the well-formed UTF-8 sequence starting at text[pos], or 0 when
// the bytes there are not one (overlong forms, surrogates and code points
// above MostCodePoint included). pos must lie inside text.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);

// Writes code, a code point up to MostCodePoint, as UTF-8 to out (room for 4
// bytes) and returns how many bytes it took.
std::size_t EncodeUtf8(char32_t code, char* out);

} // namespace Vcl
