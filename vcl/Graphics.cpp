#include "Graphics.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Vcl {

TBitmapDevice::TBitmapDevice(int width, int height, TColor background)
    : Width_(std::max(width, 0)), Height_(std::max(height, 0)),
      Pixels_(static_cast<std::size_t>(Width_) * static_cast<std::size_t>(Height_), background)
{
}

void TBitmapDevice::FillRect(const TRect& rect, TColor color)
{
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        auto row = Pixels_.begin() + static_cast<std::ptrdiff_t>(y) * Width_;
        std::fill(row + rect.Left, row + rect.Right, color);
    }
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

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    std::int64_t left = std::min(X1, X2), right = std::max(X1, X2);
    std::int64_t top = std::min(Y1, Y2), bottom = std::max(Y1, Y2);
    if (right == left || bottom == top)
        return;

    const TColor pen = Pen_.Color();
    const TColor brush = Brush_.Color();
    if (pen == brush || right - left <= 2 || bottom - top <= 2) {
        // The outline covers the whole rectangle or is the same colour as the
        // inside: one fill gives the same pixels.
        FillClipped(*Device_, left, top, right, bottom, pen);
        return;
    }
    FillClipped(*Device_, left, top, right, top + 1, pen);
    FillClipped(*Device_, left, bottom - 1, right, bottom, pen);
    FillClipped(*Device_, left, top + 1, left + 1, bottom - 1, pen);
    FillClipped(*Device_, right - 1, top + 1, right, bottom - 1, pen);
    FillClipped(*Device_, left + 1, top + 1, right - 1, bottom - 1, brush);
}

} // namespace Vcl
