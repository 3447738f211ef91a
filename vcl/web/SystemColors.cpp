#include "vcl/web/SystemColors.h"

#include <array>

namespace Vcl::Web {

namespace {

// By index, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 31> Defaults{
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, // scroll bar … menu text
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, // window text … button face
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, // button shadow … info text
    0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0, // info background … menu bar
};
constexpr std::size_t WindowTextIndex = 8;

} // namespace

// A system colour with no index here shows as the text colour, as on the
// desktop platform parts: visible, whatever it was meant to be.
TColor SystemColorToRgb(TColor color)
{
    if ((color & clSystemColor) == 0)
        return color;
    std::size_t index = color & 0xFF;
    if ((color & clSystemColor) != clSystemColor || (color & 0xFFFF00) != 0 || index >= Defaults.size())
        index = WindowTextIndex;
    const std::uint32_t rgb = Defaults[index];
    return RGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
               static_cast<std::uint8_t>(rgb));
}

} // namespace Vcl::Web
