#pragma once
// The scrolling animation: a toggle that starts and stops the timer, and a
// step, run on every tick, that moves the drawing one pixel to the left.

#include "vcl/core/Graphics.h"
#include "barcode/Renderer.h"

#include <concepts>
#include <cstdint>

namespace Barcode {

// Left edge of the drawing, in pixels. Process-wide; only the scrolling
// control writes it, the renderer reads it.
extern std::int32_t StartX;

constexpr std::int32_t ScrollStartX = 500;
constexpr std::int32_t ScrollStopX = 0;
constexpr Vcl::TColor StartBlockColor = 0xFFFF80; // light aqua
constexpr Vcl::TRect StartBlock{1, BandTop, ScrollStartX, BandBottom}; // from column 1, not 0

// Whatever runs the ticks; running or stopped is its own Enabled state.
template <typename T>
concept TimerSwitch = requires(T& timer, const T& constTimer, bool on)
{
    {
        constTimer.Enabled()
        } -> std::convertible_to<bool>;
    timer.SetEnabled(on);
};

// Sets StartX to where a new run starts and paints the start block over
// whatever is there.
void BeginScrolling(Vcl::TCanvas& canvas);

template <TimerSwitch T>
void ToggleScrolling(T& timer, Vcl::TCanvas& canvas)
{
    if (timer.Enabled()) {
        // The last frame stays on screen; nothing is erased.
        timer.SetEnabled(false);
        StartX = ScrollStopX;
    } else {
        BeginScrolling(canvas);
        timer.SetEnabled(true);
    }
}

// Lowers StartX by one pixel; at the bottom of its range it stays there.
void ScrollStep();

} // namespace Barcode
