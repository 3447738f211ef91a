/*
 * Fits a window into the screen area by running its horizontal and vertical spans through the same
 * calculation, one after the other.
 */
#include "vcl/components/ScreenFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Vcl {

namespace {

struct TSpan {
    int Start;
    int End;
};

// In 64 bits: a window's edges may lie anywhere in the coordinates' range.
TSpan Kept(int start, int end, int areaStart, int areaEnd)
{
    const std::int64_t size = std::int64_t(end) - start;
    std::int64_t placed = start;
    // This test comes first because std::clamp needs a lower bound no higher than the upper one.
    // In an area of 100..400, a span of 0..200 moves to 100..300, and one of 0..500 starts at 100.
    if (size > std::int64_t(areaEnd) - areaStart)
        placed = areaStart;
    else
        placed = std::clamp<std::int64_t>(placed, areaStart, std::int64_t(areaEnd) - size);
    // A long span moved to the area's start may end beyond the largest int, so its end stops
    // there.
    const std::int64_t placedEnd = std::min<std::int64_t>(placed + size, std::numeric_limits<int>::max());
    return {static_cast<int>(placed), static_cast<int>(placedEnd)};
}

} // namespace

TRect KeptOnScreen(const TRect& window, const TRect& area)
{
    if (area.IsEmpty() || window.Right < window.Left || window.Bottom < window.Top)
        return window;
    const TSpan x = Kept(window.Left, window.Right, area.Left, area.Right);
    const TSpan y = Kept(window.Top, window.Bottom, area.Top, area.Bottom);
    return {x.Start, y.Start, x.End, y.End};
}

} // namespace Vcl
