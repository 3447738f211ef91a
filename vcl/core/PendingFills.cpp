#include "vcl/core/Graphics.h"

#include "vcl/core/Assert.h"

#include <algorithm>

namespace Vcl {

void TPendingFills::WriteTo(std::uint32_t* pixels, std::ptrdiff_t stride)
{
    if (Fills_.size() == 1) {
        const TPixelFill& fill = Fills_.front();
        FillPixels(pixels + static_cast<std::ptrdiff_t>(fill.Rect.Top) * stride + fill.Rect.Left, stride,
                   fill.Rect.Width(), fill.Rect.Height(), fill.Value);
    } else if (OneRun_) {
        WriteOneRowAndCopy(pixels, stride, {Left_, Top_, Right_, Bottom_});
    } else {
        WriteInBands(pixels, stride);
    }
    Fills_.clear();
}

void TPendingFills::WriteAlsoTo(std::uint32_t* pixels, std::ptrdiff_t stride, const TRect& within) const
{
    VCL_ASSERT(!RunArea().IsEmpty(), "only one fill or one run is written to a part of another image");
    const TRect area{std::max(within.Left, Left_), std::max(within.Top, Top_), std::min(within.Right, Right_),
                     std::min(within.Bottom, Bottom_)};
    if (area.IsEmpty())
        return;
    if (Fills_.size() == 1)
        FillPixels(pixels + static_cast<std::ptrdiff_t>(area.Top) * stride + area.Left, stride, area.Width(),
                   area.Height(), Fills_.front().Value);
    else
        WriteOneRowAndCopy(pixels, stride, area);
}

// `within`: rows and columns of the run, all of whose rows end the same.
void TPendingFills::WriteOneRowAndCopy(std::uint32_t* pixels, std::ptrdiff_t stride, const TRect& within) const
{
    // The row written fill by fill is the one the others are copied from. A
    // processor takes a load for one of the stores before it when their
    // addresses agree in their last 12 bits, and waits for that store: a row
    // a little more than 4 KiB long puts each row below just past the one
    // above modulo 4 KiB, so copying down from the top row makes every load
    // wait on the row just stored, while copying up from the bottom row puts
    // the loads ahead of the stores. Either way each row ends the same.
    constexpr std::ptrdiff_t Page = 4096 / sizeof(std::uint32_t);
    const std::ptrdiff_t past = (stride % Page + Page) % Page;
    const bool upward = past != 0 && past < Page / 2;
    const int sourceRow = upward ? within.Bottom - 1 : within.Top;
    std::uint32_t* source = pixels + static_cast<std::ptrdiff_t>(sourceRow) * stride;
    // A bar's row is a few pixels: written in place, without FillPixels' dispatch on the width.
    if (within.Left == Left_ && within.Right == Right_) {
        for (const TPixelFill& fill : Fills_) {
            std::uint32_t* row = source + fill.Rect.Left;
            const int width = fill.Rect.Width();
            const std::uint32_t value = fill.Value;
            for (int x = 0; x < width; ++x)
                row[x] = value;
        }
    } else {
        for (const TPixelFill& fill : Fills_) {
            const int right = std::min(fill.Rect.Right, within.Right);
            const std::uint32_t value = fill.Value;
            for (int x = std::max(fill.Rect.Left, within.Left); x < right; ++x)
                source[x] = value;
        }
    }
    CopyRowDown(source + within.Left, upward ? -stride : stride, within.Width(), within.Height() - 1);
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
