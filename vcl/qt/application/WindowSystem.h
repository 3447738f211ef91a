#pragma once
// Connecting to the window system: that one is named at all, at what scale
// the program is shown, and one clear line instead of an abort when the
// display named cannot be reached.

#include "vcl/components/Platform.h"

#include <memory>

class QApplication;

namespace Vcl {

// Qt's application object for this process, connected to the window system.
// Throws EDisplayError when no display is named; ends the process with one
// line on standard error and status 1 when the one named cannot be reached.
std::unique_ptr<QApplication> ConnectToWindowSystem();

} // namespace Vcl
