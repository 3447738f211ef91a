#include "vcl/win32/window/Peers.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/window/WindowPeer.h"

#include "vcl/core/SysUtils.h"

namespace Vcl {

namespace {

class TButtonPeerImpl final : public TWindowPeer<TButtonPeer> {
public:
    TButtonPeerImpl(TControlClient& control, TButtonClient& button) : TWindowPeer(control), Button_(button)
    {
        const HWND window = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                                            ParkingWindow(), reinterpret_cast<HMENU>(NewControlId()),
                                            GetModuleHandleW(nullptr), nullptr);
        if (!window)
            throw Exception("cannot make a button: " + SystemErrorText(GetLastError()));
        Attach(window, true);
    }

    void SetCaption(std::string_view caption) override
    {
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
    TButtonClient& Button_;
};

} // namespace

std::unique_ptr<TButtonPeer> CreateButtonPeer(TControlClient& control, TButtonClient& button)
{
    return std::make_unique<TButtonPeerImpl>(control, button);
}

} // namespace Vcl
