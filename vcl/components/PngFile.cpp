/*
 * Encodes a bitmap as the bytes of a PNG file, with its own small deflate compressor. The image is
 * checked, then flattened into rows of RGB bytes, each led by a filter byte. Those rows are
 * compressed with fixed Huffman codes, looking for repeats at just two distances: one pixel back
 * and one row back. The result gets a zlib header and checksum and is cut into chunks, each with
 * its own length and CRC.
 */
#include "vcl/components/PngFile.h"

#include "vcl/core/SysUtils.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Vcl {

namespace {

constexpr std::size_t MostMatch = 258;
constexpr std::size_t LeastMatch = 3;
constexpr std::size_t MostDistance = 32768;
// A chunk's length counts in 31 bits.
constexpr std::size_t MostChunk = std::size_t(1) << 30;
// Dots per metre of a screen at 96 pixels per inch.
constexpr double ScreenDotsPerMetre = 96 / 0.0254;

// Entry n is what eight shift steps make of byte n, worked out at compile time so that Crc can
// take a whole byte at a time.
constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t Crc(std::string_view bytes)
{
    // Starting from all ones makes leading zero bytes count; from zero they would leave the sum
    // unchanged.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = CrcTable[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler(std::string_view bytes)
{
    // The largest run whose sums cannot pass 2^32 before they are reduced.
    constexpr std::size_t Run = 5552;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::size_t start = 0; start < bytes.size(); start += Run) {
        for (const char byte : bytes.substr(start, Run)) {
            // The cast matters where char is signed: a byte of 0xFF must add 255, not take away 1.
            // The single byte 97 gives a = 98 and b = 98, so 0x00620062.
            a += static_cast<std::uint8_t>(byte);
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

void PutBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

// The length counts the data alone, while the CRC covers the type as well. An empty IEND therefore
// has length 0 but still a CRC over its four letters.
void PutChunk(std::string& out, std::string_view type, std::string_view data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    out += typed;
    PutBigEndian(out, Crc(typed));
}

// Deflate's bits, least significant first; Huffman codes go in from their
// most significant bit.
class TBitWriter {
public:
    void Bits(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            Bit(value >> i & 1);
    }
    void Code(std::uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Bit(code >> i & 1);
    }
    // Pads a part-filled last byte with zero bits, so it must be called only after the last code
    // is in.
    std::string Take()
    {
        if (Filled_ > 0)
            Out_ += static_cast<char>(Byte_);
        Byte_ = 0;
        Filled_ = 0;
        return std::move(Out_);
    }

private:
    void Bit(std::uint32_t bit)
    {
        // The first bit lands in the lowest place: 1, 0, 1 in a fresh byte makes 5.
        Byte_ |= bit << Filled_;
        if (++Filled_ == 8) {
            Out_ += static_cast<char>(Byte_);
            Byte_ = 0;
            Filled_ = 0;
        }
    }
    std::string Out_;
    std::uint32_t Byte_ = 0;
    int Filled_ = 0;
};

// The fixed codes of deflate's block type 1.
void PutSymbol(TBitWriter& bits, unsigned symbol)
{
    // Literals are 0 to 255, 256 ends the block, and lengths start at 257. Symbol 255 becomes
    // 0x190 + 111 = 0x1FF in nine bits, symbol 256 seven zero bits.
    if (symbol < 144)
        bits.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        bits.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        bits.Code(symbol - 256, 7);
    else
        bits.Code(0xC0 + symbol - 280, 8);
}

// Each code stands for its base plus the value of its extra bits. Length 258 has a code of its own
// without extra bits, which CodeOf finds because it searches from the end.
constexpr std::array<std::uint16_t, 29> LengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> DistanceBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                     33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

template <std::size_t N>
std::size_t CodeOf(const std::array<std::uint16_t, N>& bases, std::size_t value)
{
    // The value must be at least the first base, or the index would run below 0. Matches are 3
    // bytes or longer and distances at least 1, which ensures it.
    std::size_t code = N - 1;
    while (bases[code] > value)
        --code;
    return code;
}

void PutMatch(TBitWriter& bits, std::size_t length, std::size_t distance)
{
    // Length 20 takes code 12 (base 19), so symbol 269 and then 1 in two extra bits. Distance 301,
    // a row of 100 pixels, takes code 16 (base 257) and then 44 in seven extra bits.
    const std::size_t lengthCode = CodeOf(LengthBase, length);
    PutSymbol(bits, static_cast<unsigned>(257 + lengthCode));
    bits.Bits(static_cast<std::uint32_t>(length - LengthBase[lengthCode]), LengthExtra[lengthCode]);
    const std::size_t distanceCode = CodeOf(DistanceBase, distance);
    bits.Code(static_cast<std::uint32_t>(distanceCode), 5);
    bits.Bits(static_cast<std::uint32_t>(distance - DistanceBase[distanceCode]), DistanceExtra[distanceCode]);
}

std::size_t MatchLength(std::string_view data, std::size_t at, std::size_t distance)
{
    // Nothing lies that far back yet, or it is beyond deflate's window. Rows wider than 10922
    // pixels exceed 32768 bytes, so they are never matched with the row above.
    if (distance == 0 || distance > at || distance > MostDistance)
        return 0;
    std::size_t length = 0;
    // The run may overlap its own source: at distance 3 one pixel can supply 258 bytes, as the
    // decoder copies bytes it has just written.
    while (length < MostMatch && at + length < data.size() && data[at + length] == data[at + length - distance])
        ++length;
    return length;
}

// One final block of fixed codes; at each byte the longer of the runs that
// repeat the pixel before and the row above, else the byte itself.
std::string Deflate(std::string_view data, std::size_t pixelBytes, std::size_t rowBytes)
{
    TBitWriter bits;
    bits.Bits(1, 1); // the last block
    bits.Bits(1, 2); // fixed codes
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t pixel = MatchLength(data, at, pixelBytes);
        const std::size_t row = MatchLength(data, at, rowBytes);
        const std::size_t length = std::max(pixel, row);
        if (length >= LeastMatch) {
            // A tie goes to the pixel before, whose distance of 3 needs no extra bits.
            PutMatch(bits, length, pixel >= row ? pixelBytes : rowBytes);
            at += length;
        } else {
            PutSymbol(bits, static_cast<std::uint8_t>(data[at]));
            ++at;
        }
    }
    // The end-of-block symbol, without which a decoder would read on into the checksum.
    PutSymbol(bits, 256);
    return bits.Take();
}

// Each row a filter byte (none) and its pixels as red, green, blue.
std::string Scanlines(const TPixelImage& image)
{
    // A row takes 1 + 3 * width bytes, the same figure PngFileBytes gives Deflate as the distance
    // to the row above; the two must change together.
    const std::size_t width = static_cast<std::size_t>(image.Width);
    std::string rows;
    rows.reserve((1 + 3 * width) * static_cast<std::size_t>(image.Height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.Height); ++y) {
        rows += '\0';
        for (const std::uint32_t pixel : std::span(image.Pixels).subspan(y * width, width)) {
            rows += static_cast<char>(pixel >> 16 & 0xFF);
            rows += static_cast<char>(pixel >> 8 & 0xFF);
            rows += static_cast<char>(pixel & 0xFF);
        }
    }
    return rows;
}

std::string Header(const TPixelImage& image)
{
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.Width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.Height));
    // The explicit 5 keeps the zero bytes, at which a plain C string would end.
    header += std::string_view("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    return header;
}

std::string Resolution(const TPixelImage& image)
{
    // Adding 0.5 rounds to nearest: scale 1 gives 3779.53 and is stored as 3780. The upper bound
    // keeps the conversion to an integer in range.
    const double dots = std::min(ScreenDotsPerMetre * std::max(image.Scale, 1) + 0.5, double(0x7FFFFFFF));
    const auto dotsPerMetre = static_cast<std::uint32_t>(dots);
    std::string resolution;
    PutBigEndian(resolution, dotsPerMetre);
    PutBigEndian(resolution, dotsPerMetre);
    resolution += '\x01'; // per metre
    return resolution;
}

} // namespace

std::string PngFileBytes(const TPixelImage& image)
{
    if (image.Width <= 0 || image.Height <= 0)
        throw Exception("the picture could not be encoded as PNG: it has no pixels");
    // Division avoids a product that could overflow, and the remainder catches a part row: 10
    // pixels for 3 x 3 pass the first test but leave 1. Scanlines relies on this when it slices
    // the rows.
    if (image.Pixels.size() / static_cast<std::size_t>(image.Width) != static_cast<std::size_t>(image.Height) ||
        image.Pixels.size() % static_cast<std::size_t>(image.Width) != 0)
        throw Exception("the picture could not be encoded as PNG: its pixels do not fill it");

    const std::string rows = Scanlines(image);
    std::string stream("\x78\x01", 2); // deflate, a 32 KiB window
    stream += Deflate(rows, 3, 1 + 3 * static_cast<std::size_t>(image.Width));
    // The checksum is over the uncompressed rows, not over the deflated bytes.
    PutBigEndian(stream, Adler(rows));

    std::string png("\x89PNG\r\n\x1A\n", 8);
    PutChunk(png, "IHDR", Header(image));
    // The resolution has to come before the first IDAT.
    PutChunk(png, "pHYs", Resolution(image));
    // Readers join the IDAT chunks back into one stream, so a cut may fall anywhere.
    for (std::size_t start = 0; start < stream.size(); start += MostChunk)
        PutChunk(png, "IDAT", std::string_view(stream).substr(start, MostChunk));
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace Vcl
