#pragma once
// What the browser does with a picture and with files: the clipboard through
// the asynchronous Clipboard API, and a file written as a download of that
// name.

#include "vcl/components/Pictures.h"

#include <string>
#include <string_view>

namespace Vcl::Web {

// Offers the picture as image/png, and as image/svg+xml where the browser
// takes that too. The browser answers later: a refusal (no permission, the
// page not focused) is shown in the message box with the browser's reason.
void PutOnClipboard(const TPicture& picture);

// Hands `data` to the browser as a download named after the file's own name
// (what follows the last slash), of the type its suffix gives.
void Download(const std::string& fileName, std::string_view data);

} // namespace Vcl::Web
