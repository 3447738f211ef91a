#pragma once
// The names and descriptions assistive technology announces for a control,
// given to the system's own accessible object of the window as dynamic
// annotations (IAccPropServices), so the standard button and field objects
// keep everything else they report. Where the system offers no annotation
// service the window's own text is all there is: a button's caption names it.

#include "vcl/win32/system/WindowsApi.h"

#include <string_view>

namespace Vcl {

enum class TAccessibleText { atName, atDescription };

// An empty text takes the annotation away again.
void SetAccessibleText(HWND window, TAccessibleText which, std::string_view text);
// Before the window goes.
void ClearAccessibleTexts(HWND window);

} // namespace Vcl
