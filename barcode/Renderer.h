#pragma once
// Draws a width pattern as a row of black and white bars.
//
// A width pattern is a text whose characters '1'..'4' each give the width, in
// modules, of one element; elements alternate bar and space, starting with a
// bar. The first character outside '1'..'4' ends the pattern.

#include "vcl/core/Graphics.h"

#include <cstdint>
#include <string_view>

namespace Barcode {

constexpr int QuietZoneWidth = 40; // white, left of the first bar
constexpr int BandTop = 200; // every rectangle spans rows [BandTop, BandBottom)
constexpr int BandBottom = 400;
constexpr int PixelsPerModule = 4;
constexpr int MostElements = 95; // elements, not modules
constexpr std::size_t PatternBufferSize = 300; // working copy, terminator included

constexpr Vcl::TColor BarColor = Vcl::clBlack; // even-index elements
constexpr Vcl::TColor SpaceColor = Vcl::clWhite; // odd-index elements and the quiet zone

// Paints the quiet zone from startX, then one rectangle per element. Nothing
// is erased first and nothing right of the last element is touched.
void DrawPattern(std::string_view pattern, std::int32_t startX, Vcl::TCanvas& canvas);

// The part of a pattern that is drawn: up to its first character outside
// '1'..'4', and no more than MostElements characters.
std::string_view DrawnElements(std::string_view pattern);

// What DrawPattern covers before any clipping: from the quiet zone's left
// edge to the last element's right edge, rows [BandTop, BandBottom).
Vcl::TRect PatternRect(std::string_view pattern, std::int32_t startX);

} // namespace Barcode
