#pragma once
// The Windows platform part's peers of the components, one maker each, and
// what only this part can tell of a component, for the layer's tests.

#include "vcl/components/Platform.h"
#include "vcl/win32/system/WindowsApi.h"

#include <memory>

namespace Vcl {

class TControl;
class TForm;
class TTicks;
class TWindowSurface;

std::unique_ptr<TButtonPeer> CreateButtonPeer(TControlClient& control, TButtonClient& button);
std::unique_ptr<TEditPeer> CreateEditPeer(TControlClient& control);
// A form's surface holds what a tick draws until the tick ends.
std::unique_ptr<TFormPeer> CreateFormPeer(TControlClient& control, TTicks& ticks);
std::unique_ptr<TPopupMenuPeer> CreatePopupMenuPeer(TPopupMenuClient& client);

// The window behind a control (null once it is gone) and the surface behind
// a form's canvas.
HWND WindowOf(const TControl& control);
TWindowSurface& SurfaceOf(TForm& form);

// Closed by the user or the program, or its window gone altogether.
bool IsClosedForm(TFormPeer& form);

// The forms' window class, whose windows the message loop gives the dialog
// keys (Tab, Shift+Tab, Enter, Space).
bool IsFormWindow(HWND window);

} // namespace Vcl
