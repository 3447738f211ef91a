#pragma once
// Texts across the line between the layer and the Windows API: UTF-8 in the
// components, UTF-16 at the API, and the system's words for an error.

#include "vcl/win32/system/WindowsApi.h"

#include <string>
#include <string_view>

namespace Vcl {

// Ill-formed sequences become U+FFFD on either side, as the system converts
// them; neither throws for bad input. A text of more than INT_MAX units, more
// than the API's counts can hold, throws Exception.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);

// What the system says of an error code, in one line without the line break
// it ends with; never empty.
std::string SystemErrorText(DWORD code);

} // namespace Vcl
