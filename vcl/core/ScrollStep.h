#pragma once
// Telling a scroll step from any other drawing. A step draws the last picture
// again a little further along: the same rectangles in the same order and
// colours, each moved by one offset. The fills are compared as drawn, before
// the canvas cuts them to the window, so a step is a step wherever the
// drawing stands against the window's edges. A platform that keeps the last
// batch on the screen or in the server can then show the new one as a copy of
// the old, and draw only what the step brings into the window.

#include "vcl/core/Graphics.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Vcl {

// One fill as the canvas drew it: canvas pixels, not cut to the client area
// (it may lie wholly outside it), and the device's pixel value.
struct TFill {
    TRect Rect;
    std::uint32_t Pixel = 0;
    friend bool operator==(const TFill&, const TFill&) = default;
};

// How far a batch moved the last one, in canvas pixels.
struct TScrollStep {
    int Dx = 0;
    int Dy = 0;
    friend bool operator==(const TScrollStep&, const TScrollStep&) = default;
};

// The offset by which `now` moves `last`, both batches of fills in the order
// drawn: `now` must be `last`'s fills in the same order and colours, each
// moved by the one offset. Then every pixel of `now` is the pixel of `last`
// the offset away, on the whole plane: the same fills cover both, and the
// last of them decides. Drawn again in place, it is a step of (0, 0). Empty
// when `last` or `now` is empty or when `now` is no such step. Coordinates
// anywhere in the int range are safe: nothing overflows, and fills so far
// apart that the offset is beyond an int are no step.
std::optional<TScrollStep> FindScrollStep(std::span<const TFill> last, std::span<const TFill> now);

} // namespace Vcl
