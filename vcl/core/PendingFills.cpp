#include "vcl/core/Graphics.h"

#include <algorithm>
#include <cstring>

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

void TPendingFills::CopyWaitingRows(std::uint32_t* pixels, std::ptrdiff_t stride)
{
    if (!Copying_)
        return;
    CopyFirstRow(pixels, stride, CopyTop_, CopyBottom_, CopyLeft_, CopyRight_);
    Copying_ = false;
}

void TPendingFills::WriteFirstRow(std::uint32_t* pixels, std::ptrdiff_t stride) const
{
    std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(Top_) * stride;
    for (const TPixelFill& fill : Fills_)
        FillPixels(first + fill.Rect.Left, stride, fill.Rect.Width(), 1, fill.Value);
}

void TPendingFills::CopyFirstRow(std::uint32_t* pixels, std::ptrdiff_t stride, int top, int bottom, int left,
                                 int right) const
{
    const std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(top) * stride + left;
    const std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * stride + left, first, bytes);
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
