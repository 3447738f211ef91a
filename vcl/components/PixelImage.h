#pragma once
// A picture's bitmap as the layer hands it to an encoder.

#include <cstdint>
#include <vector>

namespace Vcl {

// A bitmap in memory, 0x00RRGGBB a pixel, rows top to bottom.
struct TPixelImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    // Device pixels per canvas pixel: a viewer that honours the resolution
    // shows the picture at the size it had on screen.
    int Scale = 1;
};

} // namespace Vcl
