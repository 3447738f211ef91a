#pragma once
// Colours as the desktop shows them: a system colour (top byte set) is the
// system's colour of that index, read when asked, so a changed desktop
// scheme shows at the next draw.

#include "vcl/core/Colors.h"

#include <cstdint>

namespace Vcl {

// 0x00BBGGRR, which is also the API's COLORREF.
TColor ColorToRgb(TColor color);
// 0x00RRGGBB, a pixel of a 32-bit device-independent bitmap. Inline for a
// plain colour: a draw asks it once a bar.
std::uint32_t SystemPixelOf(TColor color);
inline std::uint32_t PixelOf(TColor color)
{
    if ((color & clSystemColor) != 0)
        return SystemPixelOf(color);
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

} // namespace Vcl
