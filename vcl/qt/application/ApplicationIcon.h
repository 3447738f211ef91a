#pragma once
// The application's icon, the resource MAINICON, shown by every window of
// the program.

#include <string_view>

class QImage;

namespace Vcl {

// Sets MAINICON as the icon of the application's windows; a program without
// that resource, or with one that is no well-formed XPM picture of at most
// MostIconSide pixels a side, keeps the window system's default.
void SetApplicationIcon();

constexpr int MostIconSide = 256;

// The picture of an XPM file's text; a null image for text that is no
// well-formed XPM picture of at most MostIconSide pixels a side, with at most
// two characters a pixel and its colours given as "c #RRGGBB" or "c None".
QImage ReadXpm(std::string_view text);

} // namespace Vcl
