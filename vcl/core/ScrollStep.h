#pragma once
// Telling a scroll step from any other drawing. A step draws the last picture
// again a little further along: the same rectangles in the same order and
// colours, each moved by one offset and cut to the window. A platform that
// keeps the last batch of fills on the screen or in the server can then show
// the new one as a copy of the old, without sending a single pixel.

#include "vcl/core/Graphics.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Vcl {

// One fill as a window surface wrote it: canvas pixels already cut to the
// client area, and the device's pixel value.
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
// drawn and cut to `client`: `now` must be `last`'s fills in the same order and
// colours, each moved by the offset and cut to `client`, with none left out
// but those the move takes wholly out of it. Then every pixel `now` covers is,
// after `last`, the pixel the offset away: the same fills cover both, and the
// last of them decides. Drawn again in place, it is a step of (0, 0).
//
// The offset is read off the first fill of `now` and the first of `last` in
// its colour, by their right and bottom edges, which a cut at the left or top
// edge keeps. So a step whose first fill a cut at the right or bottom edge
// shortens is not found, and the batch is shown as any other. Empty when `last` or `now` is
// empty or when `now` is no such step. Coordinates anywhere in the int range
// are safe: nothing overflows, and fills far apart are simply no step.
std::optional<TScrollStep> FindScrollStep(std::span<const TFill> last, std::span<const TFill> now,
                                          const TRect& client);

} // namespace Vcl
