#pragma once
// Scale factors from the screen's resolution. The program is aware of each
// monitor's own resolution (its manifest says so), and draws at a whole
// number of device pixels per layout pixel, so that every bar stays whole
// pixels: the monitor's dots per inch over 96, rounded, and at least 1.

#include "vcl/win32/system/WindowsApi.h"

namespace Vcl {

constexpr int DesignDpi = 96;

int ScaleForDpi(unsigned dpi);
// The resolution of the monitor nearest to a point of the screen; with one
// monitor, that of `window`, which stands on it.
unsigned DpiAt(POINT screen, HWND window);
// The resolution the window is shown at.
unsigned DpiOf(HWND window);

// Asks for each monitor's resolution where the program's manifest did not
// (a program that carries no manifest); harmless where it did.
void BecomeDpiAware();

} // namespace Vcl
