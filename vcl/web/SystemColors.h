#pragma once
// The system colours a layout may name (clBtnFace, clWindowText…), as a
// page shows them: the desktop's classic defaults, since a page cannot read
// the system's own.

#include "vcl/core/Colors.h"

namespace Vcl::Web {

TColor SystemColorToRgb(TColor color);

} // namespace Vcl::Web
