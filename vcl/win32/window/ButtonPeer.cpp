/*
 * Shows a push button as a system BUTTON window and passes its clicks on. The form receives the
 * button's WM_COMMAND, finds this peer by the window handle and calls Command, which tells the
 * client. The caption is kept here as well, so it can be set before the window exists.
 */
#include "vcl/win32/window/Peers.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/window/WindowPeer.h"

#include "vcl/core/SysUtils.h"

#include <string>

namespace Vcl {

namespace {

class TButtonPeerImpl final : public TWindowPeer<TButtonPeer> {
public:
    TButtonPeerImpl(TControlClient& control, TButtonClient& button) : TWindowPeer(control), Button_(button) {}

    void SetCaption(std::string_view caption) override
    {
        // Stored even while a window shows it, as MakeWindow reads the caption from here.
        Caption_ = caption;
        if (Handle())
            SetWindowTextW(Handle(), WideText(caption).c_str());
    }

    // A click, Space on the focused button, or Enter through the dialog keys.
    void Command(WORD code) override
    {
        if (code == BN_CLICKED)
            Button_.Clicked();
    }

private:
    HWND MakeWindow(HWND parent, const RECT& bounds) override
    {
        // For a child window the menu argument is its identifier, which the form returns for
        // DM_GETDEFID when Enter is pressed on the focused button.
        const HWND window = CreateWindowExW(
            0, L"BUTTON", WideText(Caption_).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, bounds.left,
            bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
            reinterpret_cast<HMENU>(NewControlId()), GetModuleHandleW(nullptr), nullptr);
        if (!window)
            throw Exception("cannot make a button: " + SystemErrorText(GetLastError()));
        return window;
    }

    TButtonClient& Button_;
    std::string Caption_;
};

} // namespace

std::unique_ptr<TButtonPeer> CreateButtonPeer(TControlClient& control, TButtonClient& button)
{
    return std::make_unique<TButtonPeerImpl>(control, button);
}

} // namespace Vcl
