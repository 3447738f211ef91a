#include "vcl/core/Graphics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Vcl {

namespace {

// Four pixels, stored with one 16-byte copy. Rows of at least four pixels are
// written only in such blocks; the last block of a row may overlap the one
// before it, which costs less than finishing the row pixel by pixel.
using TPixelQuad = std::array<std::uint32_t, 4>;

void StoreQuad(std::uint32_t* at, const TPixelQuad& quad) { std::memcpy(at, quad.data(), sizeof quad); }

[[maybe_unused]] TPixelQuad LoadQuad(const std::uint32_t* at)
{
    TPixelQuad quad;
    std::memcpy(quad.data(), at, sizeof quad);
    return quad;
}

// A row of up to 16 pixels is written without a loop: `Quads` blocks, all but
// the last at multiples of four, the last ending at the row's end. At widths
// that are a multiple of four, as every bar's is, no pixel is written twice.
template <int Quads>
void FillRow(std::uint32_t* row, int width, const TPixelQuad& quad)
{
    if constexpr (Quads == 0) {
        for (int x = 0; x < width; ++x)
            row[x] = quad[0];
    } else {
        for (int q = 0; q + 1 < Quads; ++q)
            StoreQuad(row + 4 * q, quad);
        StoreQuad(row + width - 4, quad);
    }
}

// Any longer row.
constexpr int LongRow = -1;

template <>
void FillRow<LongRow>(std::uint32_t* row, int width, const TPixelQuad& quad)
{
    int x = 0;
    for (; x + 4 <= width; x += 4)
        StoreQuad(row + x, quad);
    if (x < width)
        StoreQuad(row + width - 4, quad);
}

// Four rows a pass. A row's address is only formed for a row of the block, so
// no pointer ever runs past the device's pixels.
template <int Quads>
void FillRows(std::uint32_t* first, std::ptrdiff_t stride, int width, int height, const TPixelQuad& quad)
{
    int y = 0;
    for (; y + 4 <= height; y += 4) {
        std::uint32_t* row = first + y * stride;
        FillRow<Quads>(row, width, quad);
        FillRow<Quads>(row + stride, width, quad);
        FillRow<Quads>(row + 2 * stride, width, quad);
        FillRow<Quads>(row + 3 * stride, width, quad);
    }
    for (; y < height; ++y)
        FillRow<Quads>(first + y * stride, width, quad);
}

} // namespace

void FillPixels(std::uint32_t* first, std::ptrdiff_t stride, int width, int height, std::uint32_t value)
{
    if (width <= 0 || height <= 0)
        return;
    const TPixelQuad quad{value, value, value, value};
    switch ((width + 3) / 4) {
    case 1:
        // Fewer than four pixels cannot take a whole block.
        if (width < 4)
            FillRows<0>(first, stride, width, height, quad);
        else
            FillRows<1>(first, stride, width, height, quad);
        break;
    case 2: FillRows<2>(first, stride, width, height, quad); break;
    case 3: FillRows<3>(first, stride, width, height, quad); break;
    case 4: FillRows<4>(first, stride, width, height, quad); break;
    default: FillRows<LongRow>(first, stride, width, height, quad); break;
    }
}

void CopyRowDown(std::uint32_t* row, std::ptrdiff_t stride, int width, int rows)
{
    if (width <= 0 || rows <= 0)
        return;
#ifdef VCL_COPY_ROWS_IN_BLOCKS
    if (width < 4) {
        for (int y = 1; y <= rows; ++y)
            for (int x = 0; x < width; ++x)
                row[y * stride + x] = row[x];
        return;
    }
    // Two rows a pass, each block of the row loaded once for both.
    const auto copy = [row](std::uint32_t* to, std::ptrdiff_t next, int x) {
        const TPixelQuad quad = LoadQuad(row + x);
        StoreQuad(to + x, quad);
        if (next != 0)
            StoreQuad(to + next + x, quad);
    };
    for (int y = 1; y <= rows; y += 2) {
        std::uint32_t* to = row + y * stride;
        const std::ptrdiff_t next = y < rows ? stride : 0;
        int x = 0;
        for (; x + 4 <= width; x += 4)
            copy(to, next, x);
        if (x < width)
            copy(to, next, width - 4);
    }
#else
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = 1; y <= rows; ++y)
        std::memcpy(row + y * stride, row, bytes);
#endif
}

void FillScaled(std::uint32_t* pixels, std::ptrdiff_t stride, int scale, const TRect& rect, std::uint32_t value)
{
    const std::ptrdiff_t s = scale;
    FillPixels(pixels + rect.Top * s * stride + rect.Left * s, stride, rect.Width() * scale, rect.Height() * scale,
               value);
}

TBitmapDevice::TBitmapDevice(int width, int height, TColor background)
    : Width_(std::max(width, 0)),
      Height_(std::max(height, 0)),
      Pixels_(static_cast<std::size_t>(Width_) * static_cast<std::size_t>(Height_), background)
{
}

void TBitmapDevice::FillRect(const TRect& rect, TColor color)
{
    if (!Pending_.Takes(rect))
        WritePending();
    Pending_.Hold(rect, color);
}

void TBitmapDevice::WritePending() const
{
    if (!Pending_.Empty())
        Pending_.WriteTo(Pixels_.data(), Width_);
}

const std::vector<TColor>& TBitmapDevice::Pixels() const
{
    WritePending();
    return Pixels_;
}

TColor TBitmapDevice::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
        return clBtnFace;
    WritePending();
    return Pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_) + static_cast<std::size_t>(x)];
}

void TPaintDevice::Rectangle(const TRect& rect, TColor pen, TColor brush)
{
    const int width = Width(), height = Height();
    ForEachRectangleFill(rect, pen, brush, [&](const TSolidFill& fill) {
        if (const TRect clipped = ClipTo(fill.Rect, width, height); !clipped.IsEmpty())
            FillRect(clipped, fill.Color);
    });
}

} // namespace Vcl
