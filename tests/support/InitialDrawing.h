#pragma once
// The pattern field's text as the layout gives it, "1112323234124124", drawn
// at x 0: written out by hand, once, rather than derived from the renderer
// it checks. Every suite that looks at the band (the program's own, each
// platform's window, the pictures, and the end-to-end cases, which read it
// through tests/e2e/facts.py) compares against this one table; its rows keep
// the form {begin, end, 0xBBGGRR} that reader takes.

#include "tests/support/PixelRuns.h"

#include <vector>

namespace TestSupport {

inline const std::vector<TRun> InitialDrawing{
    {0, 40, 0xFFFFFF},    {40, 44, 0x000000},   {44, 48, 0xFFFFFF},   {48, 52, 0x000000},   {52, 60, 0xFFFFFF},
    {60, 72, 0x000000},   {72, 80, 0xFFFFFF},   {80, 92, 0x000000},   {92, 100, 0xFFFFFF},  {100, 112, 0x000000},
    {112, 128, 0xFFFFFF}, {128, 132, 0x000000}, {132, 140, 0xFFFFFF}, {140, 156, 0x000000}, {156, 160, 0xFFFFFF},
    {160, 168, 0x000000}, {168, 184, 0xFFFFFF},
};

// The picture of that drawing: the drawing, its last space (168 to 184) going
// on into a quiet zone as wide as the one left of the first bar, 40 pixels.
inline const std::vector<TRun> InitialPicture = [] {
    std::vector<TRun> row = InitialDrawing;
    row.back().End = 224;
    return row;
}();

// What "UPC u trake" makes of the digits field's text as the layout gives
// it, "01234567890", written out by hand once too.
inline constexpr const char* EncodedInitialDigits = "1113211222121221411113212311111111141312121331123211";

// A band row from x 0 to `to` (past 184) holding the initial drawing, with
// `background` right of it.
inline std::vector<TRun> InitialDrawingRow(int to, Vcl::TColor background)
{
    std::vector<TRun> row = InitialDrawing;
    row.push_back({InitialDrawing.back().End, to, background});
    return row;
}

} // namespace TestSupport
