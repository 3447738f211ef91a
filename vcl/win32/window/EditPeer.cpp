#include "vcl/components/Platform.h"
#include "vcl/win32/window/Peers.h"
#include "vcl/win32/system/SystemColors.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/window/WindowPeer.h"

#include "vcl/core/SysUtils.h"

#include <string>

namespace Vcl {

namespace {

// The system's one-line field: it scrolls sideways as the text grows, and it
// has no length limit (0 asks for the largest the field allows). Its own
// menu of editing commands is its own.
class TEditPeerImpl final : public TWindowPeer<TEditPeer> {
public:
    explicit TEditPeerImpl(TControlClient& control) : TWindowPeer(control)
    {
        const HWND window = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                            WS_CHILD | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                            ParkingWindow(), reinterpret_cast<HMENU>(NewControlId()),
                                            GetModuleHandleW(nullptr), nullptr);
        if (!window)
            throw Exception("cannot make a text field: " + SystemErrorText(GetLastError()));
        SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
        Attach(window, true);
    }

    std::string Text() const override
    {
        if (!Handle())
            return {};
        const int length = GetWindowTextLengthW(Handle());
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const int copied = GetWindowTextW(Handle(), text.data(), length + 1);
        text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        return Utf8Text(text);
    }

    // The field then shows from its beginning with the caret there, and its
    // undo forgets what it held.
    void SetText(std::string_view text) override
    {
        if (!Handle())
            return;
        SetWindowTextW(Handle(), WideText(text).c_str());
        SendMessageW(Handle(), EM_SETSEL, 0, 0);
        SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
        SendMessageW(Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
    }

    // The text in the font's colour, on the field's own background.
    HBRUSH ControlColors(HDC dc) override
    {
        const TFont* font = EffectiveFont();
        SetTextColor(dc, ColorToRgb(font ? font->Color() : clWindowText));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
};

} // namespace

std::unique_ptr<TEditPeer> CreateEditPeer(TControlClient& control) { return std::make_unique<TEditPeerImpl>(control); }

} // namespace Vcl
