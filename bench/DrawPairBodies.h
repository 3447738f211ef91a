#pragma once
// The two timed bodies of the draw / fill pair, for any surface, without a
// benchmark library: one draw of a twelve-digit pattern against the floor it
// is held to, a single fill of the same pixels on the same device. The ratio
// is what the renderer, the canvas and one call per element add on top of
// writing the pixels. bench/DrawPair.h runs them under Google Benchmark, the
// Windows and browser pairs (bench/win32, bench/web) under DrawPairTiming.h.
//
// TSurface gives Canvas() and Device(), the device being the one the canvas
// draws on, and Written(), which reads its pixels: a device holds fills back
// and writes them when its pixels are read, so both sides are timed up to
// the pixels written.

#include "barcode/Encoder.h"
#include "barcode/Renderer.h"
#include "vcl/core/Graphics.h"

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

template <typename TSurface>
void DrawPattern12Once(TSurface& surface, const std::string& pattern)
{
    Barcode::DrawPattern(pattern, 0, surface.Canvas());
    surface.Written();
}

template <typename TSurface>
void PlainFillOnce(TSurface& surface, const Vcl::TRect& frame)
{
    surface.Device().FillRect(frame, Vcl::clWhite);
    surface.Written();
}

} // namespace Bench
