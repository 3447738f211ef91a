#include "vcl/core/Graphics.h"

#include <algorithm>

namespace Vcl {

bool TPendingFills::Hold(const TRect& rect, std::uint32_t value)
{
    if (Fills_.empty()) {
        Fills_.reserve(MostFills);
        Top_ = rect.Top;
        Bottom_ = rect.Bottom;
    } else {
        Top_ = std::min(Top_, rect.Top);
        Bottom_ = std::max(Bottom_, rect.Bottom);
    }
    Fills_.push_back({rect, value});
    return Fills_.size() >= MostFills;
}

void TPendingFills::WriteTo(std::uint32_t* pixels, std::ptrdiff_t stride)
{
    const auto at = [&](int x, int y) { return pixels + static_cast<std::ptrdiff_t>(y) * stride + x; };
    if (Fills_.size() == 1) {
        const TPixelFill& fill = Fills_.front();
        FillPixels(at(fill.Rect.Left, fill.Rect.Top), stride, fill.Rect.Width(), fill.Rect.Height(), fill.Value);
    } else {
        for (int band = Top_; band < Bottom_; band += std::min(BandRows, Bottom_ - band)) {
            const int bandEnd = band + std::min(BandRows, Bottom_ - band);
            for (const TPixelFill& fill : Fills_) {
                const int top = std::max(fill.Rect.Top, band);
                const int bottom = std::min(fill.Rect.Bottom, bandEnd);
                if (top < bottom)
                    FillPixels(at(fill.Rect.Left, top), stride, fill.Rect.Width(), bottom - top, fill.Value);
            }
        }
    }
    Fills_.clear();
}

} // namespace Vcl
