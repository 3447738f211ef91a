#pragma once
// The Qt platform part's peers of the components, one maker each.

#include "vcl/components/Platform.h"

#include <memory>

class QMenu;
class QWidget;

namespace Vcl {

class TControl;
class TForm;
class TPopupMenu;
class TWindowSurface;

std::unique_ptr<TButtonPeer> CreateButtonPeer(TControlClient& control, TButtonClient& button);
std::unique_ptr<TEditPeer> CreateEditPeer(TControlClient& control);
std::unique_ptr<TFormPeer> CreateFormPeer(TControlClient& control);
std::unique_ptr<TTimerPeer> CreateTimerPeer(TTimerClient& client);
std::unique_ptr<TPopupMenuPeer> CreatePopupMenuPeer(TPopupMenuClient& client);

// What only the Qt part can tell of a component, for the layer's tests and
// benchmarks: the widget behind a control (null once it is gone), the
// surface behind a form's canvas, and a popup menu as it was last shown
// (null before that, or once its window is gone).
QWidget* WidgetOf(const TControl& control);
TWindowSurface& SurfaceOf(TForm& form);
QMenu* MenuOf(const TPopupMenu& menu);

} // namespace Vcl
