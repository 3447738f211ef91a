#include "vcl/win32/system/SystemColors.h"

#include "vcl/win32/system/WindowsApi.h"

namespace Vcl {

namespace {

// The highest index the system has a colour for (COLOR_MENUBAR).
constexpr TColor LastSystemIndex = 30;

} // namespace

// A system colour the system has no index for shows as the text colour, as
// it does on the other platform part: visible, whatever it was meant to be.
TColor ColorToRgb(TColor color)
{
    if ((color & clSystemColor) == 0)
        return color;
    const TColor index = color & 0xFF;
    const bool known = (color & clSystemColor) == clSystemColor && (color & 0xFFFF00) == 0 && index <= LastSystemIndex;
    return static_cast<TColor>(GetSysColor(known ? static_cast<int>(index) : COLOR_WINDOWTEXT)) & 0xFFFFFF;
}

std::uint32_t SystemPixelOf(TColor color)
{
    const TColor rgb = ColorToRgb(color);
    return std::uint32_t(GetRValue(rgb)) << 16 | std::uint32_t(GetGValue(rgb)) << 8 | GetBValue(rgb);
}

} // namespace Vcl
