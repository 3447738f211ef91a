#pragma once
// The band that the scrolling floors put on their windows every 30 ms, as the
// program's scroll step leaves it: the renderer's rows, the quiet zone and the
// elements of the pattern field's text in the layout, white after them, one
// pixel further left each time from one left of where "<<<<<" starts the
// drawing. Every figure comes from where the program takes it: the renderer's
// constants, the scrolling control's start and the layout (ProgramLayout.h).
// Shared by the raw X clients (XcbBand.cpp) and the bare Win32 loop
// (win32/BandLoop.cpp).

#include "barcode/Renderer.h"
#include "barcode/Scrolling.h"
#include "bench/ProgramLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Bench {

constexpr int BandHeight = Barcode::BandBottom - Barcode::BandTop;
constexpr int BandTop = Barcode::BandTop;
// The first tick draws one pixel left of the start.
constexpr int ScrollStart = Barcode::ScrollStartX - 1;

// 0x00RRGGBB, as an X server's and a DIB section's 32-bit pixels are.
constexpr std::uint32_t PixelOf(Vcl::TColor color)
{
    return (std::uint32_t{Vcl::GetRValue(color)} << 16) | (std::uint32_t{Vcl::GetGValue(color)} << 8) |
           Vcl::GetBValue(color);
}

// The pattern field's text in the layout, as far as it is drawn.
inline std::string_view BandPattern() { return Barcode::DrawnElements(ProgramLayout().Edit1.Text); }

// The quiet zone and the pattern's elements (`pattern` as far as it is drawn).
inline int BandWidth(std::string_view pattern = BandPattern())
{
    int width = Barcode::QuietZoneWidth;
    for (char c : pattern)
        width += (c - '0') * Barcode::PixelsPerModule;
    return width;
}

// Column by column, as the program's draw goes rectangle by rectangle, into
// BandWidth(pattern) x BandHeight pixels of 0x00RRGGBB, top row first.
inline void DrawBand(std::uint32_t* pixels, std::string_view pattern = BandPattern())
{
    const int bandWidth = BandWidth(pattern);
    int x = 0;
    const auto fill = [&](int width, Vcl::TColor colour) {
        const int end = std::min(bandWidth, x + width);
        for (int y = 0; y < BandHeight; ++y)
            for (int column = x; column < end; ++column)
                pixels[y * bandWidth + column] = PixelOf(colour);
        x = end;
    };
    fill(Barcode::QuietZoneWidth, Barcode::SpaceColor);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        fill((pattern[i] - '0') * Barcode::PixelsPerModule, i % 2 == 0 ? Barcode::BarColor : Barcode::SpaceColor);
}

} // namespace Bench
