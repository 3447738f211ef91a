#pragma once
// The band that the scrolling floors put on their windows every 30 ms, as the
// program's scroll step leaves it: 408 x 200 pixels at row 200, the quiet zone
// and the 16 elements of the initial pattern from the left, white after them,
// one pixel further left each time from x 499. Shared by the raw X client
// (XcbBand.cpp) and the bare Win32 loop (win32/BandLoop.cpp).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Bench {

constexpr int BandWidth = 408;
constexpr int BandHeight = 200;
constexpr int BandTop = 200;
constexpr int ScrollStart = 499;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::string_view Pattern = "1112323234124124";
constexpr int QuietZone = 40;
constexpr int PixelsPerModule = 4;

// Column by column, as the program's draw goes rectangle by rectangle, into
// BandWidth x BandHeight pixels of 0x00RRGGBB, top row first.
inline void DrawBand(std::uint32_t* pixels)
{
    int x = 0;
    const auto fill = [&](int width, std::uint32_t colour) {
        const int end = std::min(BandWidth, x + width);
        for (int y = 0; y < BandHeight; ++y)
            for (int column = x; column < end; ++column)
                pixels[y * BandWidth + column] = colour;
        x = end;
    };
    fill(QuietZone, White);
    for (std::size_t i = 0; i < Pattern.size(); ++i)
        fill((Pattern[i] - '0') * PixelsPerModule, i % 2 == 0 ? Black : White);
    fill(BandWidth - x, White);
}

} // namespace Bench
