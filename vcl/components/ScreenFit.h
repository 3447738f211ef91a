#pragma once
// Where a window goes so that the user can see all of it that fits: the part
// of the screen left to windows (without panels and docks) may be smaller than
// the one a layout was made on, or the window larger at a high scale factor.

#include "vcl/core/Graphics.h"

namespace Vcl {

// `window` where it lies inside `area`. Otherwise, on each axis on its own,
// moved just inside where its size fits, and to the area's left or top edge
// where it does not, so that its top-left corner, with the title bar and the
// controls, stays on the screen. The size is always kept; an empty area
// (none known) leaves the window where it is.
TRect KeptOnScreen(const TRect& window, const TRect& area);

} // namespace Vcl
