#pragma once
// What the program carries in its own file: RCDATA resources by name (the
// layout TFORM1), the icon MAINICON, and the file's name.

#include "vcl/components/Platform.h"
#include "vcl/win32/system/WindowsApi.h"

#include <string>
#include <string_view>

namespace Vcl {

// Throws EResNotFound when it is missing or cannot be read.
std::string ReadRcData(std::string_view name);
// MAINICON at the size nearest `size` pixels square; null when the program
// carries none. Shared: the system keeps it as long as the program runs.
HICON ApplicationIcon(int size);
// The program's file name without its folder and suffix.
std::string ModuleBaseName();

} // namespace Vcl
