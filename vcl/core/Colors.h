#pragma once
// Colours: the 0x00BBGGRR value, the named colours and the names a layout
// gives them. Standard C++ only.

#include "vcl/core/IdentValue.h"

#include <cstdint>
#include <span>

namespace Vcl {

// 0x00BBGGRR: red in the low byte. Values with the top byte set name a system
// colour (the low byte is its index), resolved by whoever shows the colour.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// System colours: the low byte is the index the window system's palette is
// looked up by.
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnText = clSystemColor | 18;

constexpr std::uint8_t GetRValue(TColor c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GetGValue(TColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t GetBValue(TColor c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}

// Every colour a layout may name, plain and system.
std::span<const TIdentValue<TColor>> ColorNames();

} // namespace Vcl
