#include "vcl/core/Graphics.h"

#include <algorithm>

namespace Vcl {

void TPendingFills::WriteTo(std::uint32_t* pixels, std::ptrdiff_t stride)
{
    if (Fills_.size() == 1) {
        const TPixelFill& fill = Fills_.front();
        FillPixels(pixels + static_cast<std::ptrdiff_t>(fill.Rect.Top) * stride + fill.Rect.Left, stride,
                   fill.Rect.Width(), fill.Rect.Height(), fill.Value);
    } else if (OneRun_) {
        WriteOneRowAndCopy(pixels, stride);
    } else {
        WriteInBands(pixels, stride);
    }
    Fills_.clear();
}

void TPendingFills::WriteOneRowAndCopy(std::uint32_t* pixels, std::ptrdiff_t stride) const
{
    std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(Top_) * stride;
    // A bar's row is a few pixels: written in place, without FillPixels' dispatch on the width.
    for (const TPixelFill& fill : Fills_) {
        std::uint32_t* row = first + fill.Rect.Left;
        const int width = fill.Rect.Width();
        const std::uint32_t value = fill.Value;
        for (int x = 0; x < width; ++x)
            row[x] = value;
    }
    CopyRowDown(first + Left_, stride, Right_ - Left_, Bottom_ - Top_ - 1);
}

void TPendingFills::WriteInBands(std::uint32_t* pixels, std::ptrdiff_t stride) const
{
    for (int band = Top_; band < Bottom_; band += std::min(BandRows, Bottom_ - band)) {
        const int bandEnd = band + std::min(BandRows, Bottom_ - band);
        for (const TPixelFill& fill : Fills_) {
            const int top = std::max(fill.Rect.Top, band);
            const int bottom = std::min(fill.Rect.Bottom, bandEnd);
            if (top < bottom)
                FillPixels(pixels + static_cast<std::ptrdiff_t>(top) * stride + fill.Rect.Left, stride,
                           fill.Rect.Width(), bottom - top, fill.Value);
        }
    }
}

} // namespace Vcl
