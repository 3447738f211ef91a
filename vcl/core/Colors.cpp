/*
 * Holds the table of colour names and hands it out as a view of constant data that lasts as long
 * as the program.
 */
#include "vcl/core/Colors.h"

#include <array>

namespace Vcl {

namespace {

// Blue is the high byte and red the low one, so 0x0000FF is clRed.
constexpr std::array<TIdentValue<TColor>, 20> Colors{{
    {0x000000, "clBlack"},  {0x000080, "clMaroon"},   {0x008000, "clGreen"},
    {0x008080, "clOlive"},  {0x800000, "clNavy"},     {0x800080, "clPurple"},
    {0x808000, "clTeal"},   {0x808080, "clGray"},     {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},    {0x00FF00, "clLime"},     {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},   {0xFF00FF, "clFuchsia"},  {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},  {clBtnFace, "clBtnFace"}, {clWindowText, "clWindowText"},
    {clWindow, "clWindow"}, {clBtnText, "clBtnText"},
}};

} // namespace

std::span<const TIdentValue<TColor>> ColorNames() { return Colors; }

} // namespace Vcl
