#pragma once
// The page's own save dialog (id SaveDialog1, role dialog): a name field,
// which has the focus when it opens, and the picture types, the request's
// chosen filter (PNG first) preselected. Enter accepts, Escape cancels. A
// name typed without a suffix gets the chosen type's, as the desktop
// dialogs add it; a name with a suffix keeps it, whatever it is.

#include "vcl/components/Platform.h"

#include <functional>
#include <optional>

namespace Vcl::Web {

using TSaveDialogAnswer = std::function<void(std::optional<TSaveDialogResult> chosen)>;

// Opens the dialog and returns; `done` is called once, when it closes.
void OpenSaveDialog(const TSaveDialogRequest& request, TSaveDialogAnswer done);

// The name as saved: `typed` with the suffix of the chosen filter (or the
// default suffix) when it has none. Empty when nothing but blanks was typed.
std::string ChosenFileName(std::string_view typed, const TSaveDialogRequest& request, std::size_t filterIndex);

} // namespace Vcl::Web
