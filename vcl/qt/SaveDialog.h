#pragma once
// The save dialog on Qt: Qt's own file chooser rather than the desktop's, so
// that it behaves the same on every desktop, and without one.

#include "vcl/components/Platform.h"

#include <optional>
#include <string>

namespace Vcl {

std::optional<TSaveDialogResult> ExecuteQtSaveDialog(const TSaveDialogRequest& request);

// The XDG pictures folder (XDG_PICTURES_DIR of user-dirs.dirs, ~/Pictures
// where that names none), else the documents folder, else home: the first
// that exists.
std::string UserPicturesFolder();

} // namespace Vcl
