/*
 * Decides whether one batch of fills is another shifted by a single offset. The first pair of
 * fills proposes the offset, and every pair must then confirm it on all four edges and in its
 * pixel value.
 */
#include "vcl/core/ScrollStep.h"

#include <cstddef>
#include <limits>

namespace Vcl {

namespace {

bool FitsInt(std::int64_t value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Whether `now` is `last` moved by (dx, dy), in 64 bits so that no sum overflows.
bool MovedBy(const TRect& last, const TRect& now, std::int64_t dx, std::int64_t dy)
{
    return std::int64_t{last.Left} + dx == now.Left && std::int64_t{last.Right} + dx == now.Right &&
           std::int64_t{last.Top} + dy == now.Top && std::int64_t{last.Bottom} + dy == now.Bottom;
}

} // namespace

std::optional<TScrollStep> FindScrollStep(std::span<const TFill> last, std::span<const TFill> now)
{
    // Calling front() on an empty span is undefined, so this check has to come first.
    if (last.empty() || last.size() != now.size())
        return std::nullopt;
    const std::int64_t dx = std::int64_t{now.front().Rect.Left} - last.front().Rect.Left;
    const std::int64_t dy = std::int64_t{now.front().Rect.Top} - last.front().Rect.Top;
    // Lefts of -2000000000 and 2000000000 give dx 4000000000, which no int holds.
    if (!FitsInt(dx) || !FitsInt(dy))
        return std::nullopt;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].Pixel != last[i].Pixel || !MovedBy(last[i].Rect, now[i].Rect, dx, dy))
            return std::nullopt;
    return TScrollStep{static_cast<int>(dx), static_cast<int>(dy)};
}

} // namespace Vcl
