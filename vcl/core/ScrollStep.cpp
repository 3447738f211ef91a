#include "vcl/core/ScrollStep.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace Vcl {

namespace {

// Sums and differences of two ints, which need not fit an int.
struct TWideRect {
    std::int64_t Left, Top, Right, Bottom;
};

TWideRect Moved(const TRect& rect, std::int64_t dx, std::int64_t dy, const TRect& client)
{
    return {std::max<std::int64_t>(client.Left, rect.Left + dx), std::max<std::int64_t>(client.Top, rect.Top + dy),
            std::min<std::int64_t>(client.Right, rect.Right + dx),
            std::min<std::int64_t>(client.Bottom, rect.Bottom + dy)};
}

bool IsEmpty(const TWideRect& rect) { return rect.Right <= rect.Left || rect.Bottom <= rect.Top; }

bool Equal(const TWideRect& wide, const TRect& rect)
{
    return wide.Left == rect.Left && wide.Top == rect.Top && wide.Right == rect.Right && wide.Bottom == rect.Bottom;
}

bool FitsInt(std::int64_t value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

std::optional<TScrollStep> FindScrollStep(std::span<const TFill> last, std::span<const TFill> now,
                                          const TRect& client)
{
    if (last.empty() || now.empty())
        return std::nullopt;
    // The offset from the first fill that still shows; the rest must agree.
    const auto first = std::find_if(last.begin(), last.end(),
                                    [&](const TFill& fill) { return fill.Pixel == now.front().Pixel; });
    if (first == last.end())
        return std::nullopt;
    const std::int64_t dx = std::int64_t{now.front().Rect.Right} - first->Rect.Right;
    const std::int64_t dy = std::int64_t{now.front().Rect.Bottom} - first->Rect.Bottom;
    if (!FitsInt(dx) || !FitsInt(dy))
        return std::nullopt;

    std::size_t next = 0;
    for (const TFill& fill : now) {
        // Fills that the move takes wholly out of the client area are left out.
        while (next < last.size() && IsEmpty(Moved(last[next].Rect, dx, dy, client)))
            ++next;
        if (next == last.size())
            return std::nullopt;
        if (!Equal(Moved(last[next].Rect, dx, dy, client), fill.Rect) || last[next].Pixel != fill.Pixel)
            return std::nullopt;
        ++next;
    }
    for (; next < last.size(); ++next)
        if (!IsEmpty(Moved(last[next].Rect, dx, dy, client)))
            return std::nullopt;
    return TScrollStep{static_cast<int>(dx), static_cast<int>(dy)};
}

} // namespace Vcl
