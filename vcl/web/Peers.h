#pragma once
// The browser platform part's peers of the components, one maker each.

#include "vcl/components/Platform.h"

#include <functional>
#include <memory>

namespace Vcl {
class TForm;
}

namespace Vcl::Web {

std::unique_ptr<TButtonPeer> CreateButtonPeer(TControlClient& control, TButtonClient& button);
std::unique_ptr<TEditPeer> CreateEditPeer(TControlClient& control);
std::unique_ptr<TFormPeer> CreateFormPeer(TControlClient& control);
std::unique_ptr<TTimerPeer> CreateTimerPeer(TTimerClient& client);
std::unique_ptr<TPopupMenuPeer> CreatePopupMenuPeer(TPopupMenuClient& client);

// Shows the form as the page's content; `closed` runs once it is closed.
void ShowMainForm(TFormPeer& form, std::function<void()> closed);

} // namespace Vcl::Web
