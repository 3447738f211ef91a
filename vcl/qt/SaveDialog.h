#pragma once
// The save dialog on Qt: Qt's own file chooser rather than the desktop's, so
// that it behaves the same on every desktop, and without one.

#include "vcl/components/Platform.h"

#include <optional>

namespace Vcl {

std::optional<TSaveDialogResult> ExecuteQtSaveDialog(const TSaveDialogRequest& request);

} // namespace Vcl
