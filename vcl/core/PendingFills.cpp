#include "vcl/core/Graphics.h"

#include "vcl/core/Assert.h"

#include <algorithm>

namespace Vcl {

void TPendingFills::WriteTo(std::uint32_t* pixels, std::ptrdiff_t stride)
{
    CopyWaitingRows(pixels, stride);
    if (Fills_.empty())
        return;
    if (Fills_.size() == 1) {
        const TPixelFill& fill = Fills_.front();
        FillPixels(pixels + static_cast<std::ptrdiff_t>(fill.Rect.Top) * stride + fill.Rect.Left, stride,
                   fill.Rect.Width(), fill.Rect.Height(), fill.Value);
    } else if (OneRun_) {
        WriteFirstRow(pixels, stride);
        CopyFirstRow(pixels, stride, Top_, Bottom_, Left_, Right_);
    } else {
        WriteInBands(pixels, stride);
    }
    Fills_.clear();
}

void TPendingFills::WriteFirstRows(std::uint32_t* pixels, std::ptrdiff_t stride)
{
    if (Fills_.empty())
        return;
    if (!OneRun_) {
        WriteTo(pixels, stride);
        return;
    }
    // Waiting rows stay one run with this one only where it spans their rows
    // and meets their columns: then row Top_ is what every row is to be.
    if (Copying_ && (CopyTop_ != Top_ || CopyBottom_ != Bottom_ || Left_ > CopyRight_ || Right_ < CopyLeft_))
        CopyWaitingRows(pixels, stride);
    WriteFirstRow(pixels, stride);
    if (Copying_) {
        CopyLeft_ = std::min(CopyLeft_, Left_);
        CopyRight_ = std::max(CopyRight_, Right_);
    } else {
        Copying_ = true;
        CopyTop_ = Top_;
        CopyBottom_ = Bottom_;
        CopyLeft_ = Left_;
        CopyRight_ = Right_;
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
    if (Fills_.size() == 1) {
        FillPixels(pixels + static_cast<std::ptrdiff_t>(area.Top) * stride + area.Left, stride, area.Width(),
                   area.Height(), Fills_.front().Value);
        return;
    }
    // Every row of the run ends the same: one of them is written fill by
    // fill, as WriteFirstRow does but only over the area's columns, and
    // copied to the others.
    std::uint32_t* source =
        pixels + static_cast<std::ptrdiff_t>(CopiesUpward(stride) ? area.Bottom - 1 : area.Top) * stride;
    for (const TPixelFill& fill : Fills_) {
        const int right = std::min(fill.Rect.Right, area.Right);
        const std::uint32_t value = fill.Value;
        for (int x = std::max(fill.Rect.Left, area.Left); x < right; ++x)
            source[x] = value;
    }
    CopyFirstRow(pixels, stride, area.Top, area.Bottom, area.Left, area.Right);
}

void TPendingFills::CopyWaitingRows(std::uint32_t* pixels, std::ptrdiff_t stride)
{
    if (!Copying_)
        return;
    CopyFirstRow(pixels, stride, CopyTop_, CopyBottom_, CopyLeft_, CopyRight_);
    Copying_ = false;
}

// The row written fill by fill is the one the others are copied from. A
// processor takes a load for one of the stores before it when their
// addresses agree in their last 12 bits, and waits for that store: a row a
// little more than 4 KiB long puts each row below just past the one above
// modulo 4 KiB, so copying down from the top row makes every load wait on the
// row just stored, while copying up from the bottom row puts the loads ahead
// of the stores. Either way each row ends the same.
bool TPendingFills::CopiesUpward(std::ptrdiff_t stride)
{
    constexpr std::ptrdiff_t Page = 4096 / sizeof(std::uint32_t);
    const std::ptrdiff_t past = (stride % Page + Page) % Page;
    return past != 0 && past < Page / 2;
}

void TPendingFills::WriteFirstRow(std::uint32_t* pixels, std::ptrdiff_t stride) const
{
    const int sourceRow = CopiesUpward(stride) ? Bottom_ - 1 : Top_;
    std::uint32_t* source = pixels + static_cast<std::ptrdiff_t>(sourceRow) * stride;
    // A bar's row is a few pixels: written in place, without FillPixels' dispatch on the width.
    for (const TPixelFill& fill : Fills_) {
        std::uint32_t* row = source + fill.Rect.Left;
        const int width = fill.Rect.Width();
        const std::uint32_t value = fill.Value;
        for (int x = 0; x < width; ++x)
            row[x] = value;
    }
}

void TPendingFills::CopyFirstRow(std::uint32_t* pixels, std::ptrdiff_t stride, int top, int bottom, int left, int right)
{
    const bool upward = CopiesUpward(stride);
    std::uint32_t* source = pixels + static_cast<std::ptrdiff_t>(upward ? bottom - 1 : top) * stride;
    CopyRowDown(source + left, upward ? -stride : stride, right - left, bottom - top - 1);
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
