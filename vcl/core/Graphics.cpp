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
    case 2:
        FillRows<2>(first, stride, width, height, quad);
        break;
    case 3:
        FillRows<3>(first, stride, width, height, quad);
        break;
    case 4:
        FillRows<4>(first, stride, width, height, quad);
        break;
    default:
        FillRows<LongRow>(first, stride, width, height, quad);
        break;
    }
}

void FillScaled(std::uint32_t* pixels, std::ptrdiff_t stride, int scale, const TRect& rect, std::uint32_t value)
{
    const std::ptrdiff_t s = scale;
    FillPixels(pixels + rect.Top * s * stride + rect.Left * s, stride, rect.Width() * scale, rect.Height() * scale,
               value);
}

TBitmapDevice::TBitmapDevice(int width, int height, TColor background)
    : Width_(std::max(width, 0)), Height_(std::max(height, 0)),
      Pixels_(static_cast<std::size_t>(Width_) * static_cast<std::size_t>(Height_), background)
{
}

void TBitmapDevice::FillRect(const TRect& rect, TColor color)
{
    FillPixels(Pixels_.data() + static_cast<std::ptrdiff_t>(rect.Top) * Width_ + rect.Left, Width_,
               rect.Width(), rect.Height(), color);
}

TColor TBitmapDevice::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
        return clBtnFace;
    return Pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_) + static_cast<std::size_t>(x)];
}

namespace {

// Clips [x1, x2) x [y1, y2), given in 64-bit so that no 32-bit input can
// overflow, to the device and fills what is left.
void FillClipped(TPaintDevice& device, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                 std::int64_t y2, TColor color)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, device.Width());
    y2 = std::min<std::int64_t>(y2, device.Height());
    if (x2 <= x1 || y2 <= y1)
        return;
    device.FillRect(TRect{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                          static_cast<int>(y2)},
                    color);
}

} // namespace

void TPaintDevice::Rectangle(const TRect& rect, TColor pen, TColor brush)
{
    const std::int64_t left = rect.Left, right = rect.Right;
    const std::int64_t top = rect.Top, bottom = rect.Bottom;
    if (right == left || bottom == top)
        return;
    if (pen == brush || right - left <= 2 || bottom - top <= 2) {
        // The outline covers the whole rectangle or is the same colour as the
        // inside: one fill gives the same pixels.
        FillClipped(*this, left, top, right, bottom, pen);
        return;
    }
    FillClipped(*this, left, top, right, top + 1, pen);
    FillClipped(*this, left, bottom - 1, right, bottom, pen);
    FillClipped(*this, left, top + 1, left + 1, bottom - 1, pen);
    FillClipped(*this, right - 1, top + 1, right, bottom - 1, pen);
    FillClipped(*this, left + 1, top + 1, right - 1, bottom - 1, brush);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    Device_->Rectangle({std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)}, Pen_.Color(),
                       Brush_.Color());
}

} // namespace Vcl
