#pragma once
// One draw of a twelve-digit pattern against the floor it is held to: a single
// fill of the same pixels on the same device. The ratio is what the renderer,
// the canvas and one call per element add on top of writing the pixels.

#include "barcode/Encoder.h"
#include "vcl/core/Graphics.h"
#include "barcode/Renderer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace Bench {

// A full UPC-A number with its check digit, as "UPC u trake" encodes it:
// 56 elements, so 57 rectangles with the quiet zone.
inline const std::string& Pattern12()
{
    static const std::string pattern = Barcode::EncodeDigits("012345678905");
    return pattern;
}

// Columns covered by a draw of a pattern made only of width characters.
inline int FrameWidth(std::string_view pattern)
{
    int width = Barcode::QuietZoneWidth;
    for (char c : pattern)
        width += (c - '0') * Barcode::PixelsPerModule;
    return width;
}

inline Vcl::TRect Frame12() { return Vcl::TRect{0, Barcode::BandTop, FrameWidth(Pattern12()), Barcode::BandBottom}; }

// TSurface gives Canvas() and Device(), the device being the one the canvas
// draws on, and Written(), which reads its pixels: a device holds fills back
// and writes them when its pixels are read, so both sides are timed up to
// the pixels written.
template <typename TSurface>
void BM_DrawPattern12(benchmark::State& state)
{
    TSurface surface;
    const std::string pattern = Pattern12();
    for (auto _ : state) {
        Barcode::DrawPattern(pattern, 0, surface.Canvas());
        surface.Written();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

template <typename TSurface>
void BM_PlainFillSameArea(benchmark::State& state)
{
    TSurface surface;
    const Vcl::TRect frame = Frame12();
    for (auto _ : state) {
        surface.Device().FillRect(frame, Vcl::clWhite);
        surface.Written();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace Bench
