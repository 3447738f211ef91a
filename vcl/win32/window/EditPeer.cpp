#include "vcl/components/Platform.h"
#include "vcl/win32/window/Peers.h"
#include "vcl/win32/system/SystemColors.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/window/WindowPeer.h"

#include "vcl/core/SysUtils.h"

#include <algorithm>
#include <string>

namespace Vcl {

namespace {

// The system's one-line field: it scrolls sideways as the text grows, and it
// has no length limit. Its own menu of editing commands is its own.
class TEditPeerImpl final : public TWindowPeer<TEditPeer> {
public:
    explicit TEditPeerImpl(TControlClient& control) : TWindowPeer(control) {}

    std::string Text() const override
    {
        if (!Handle())
            return Text_;
        const int length = GetWindowTextLengthW(Handle());
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const int copied = GetWindowTextW(Handle(), text.data(), length + 1);
        text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        return Utf8Text(text);
    }

    // Every character takes at least one byte, so `bytes` UTF-16 units give
    // at least `bytes` bytes; one unit more keeps a surrogate pair at the
    // cut whole. The field copies no more than it is asked for.
    std::string TextStart(std::size_t bytes) const override
    {
        if (!Handle())
            return Text_.substr(0, bytes);
        if (bytes == 0)
            return {};
        const auto length = static_cast<std::size_t>(std::max(GetWindowTextLengthW(Handle()), 0));
        const std::size_t units = bytes >= length ? length : bytes + 1;
        std::wstring text(units + 1, L'\0');
        const int copied = GetWindowTextW(Handle(), text.data(), static_cast<int>(units + 1));
        text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        std::string start = Utf8Text(text);
        if (start.size() > bytes)
            start.resize(bytes);
        return start;
    }

    // The field then shows from its beginning with the caret there, and its
    // undo forgets what it held.
    void SetText(std::string_view text) override
    {
        if (!Handle()) {
            // As the field would give it back: in UTF-16 and out again.
            Text_ = Utf8Text(WideText(text));
            return;
        }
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

private:
    // Made holding the text, shown from its beginning with the caret there
    // and nothing to undo, as SetText leaves it. No length limit: 0 asks for
    // the largest the field allows.
    HWND MakeWindow(HWND parent, const RECT& bounds) override
    {
        const HWND window =
            CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", WideText(Text_).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, bounds.left, bounds.top,
                            bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(NewControlId()), GetModuleHandleW(nullptr), nullptr);
        if (!window)
            throw Exception("cannot make a text field: " + SystemErrorText(GetLastError()));
        SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
        Text_.clear();
        Text_.shrink_to_fit();
        return window;
    }

    void KeepState() override { Text_ = Text(); }

    // The text while the field has no window; the window holds it otherwise.
    std::string Text_;
};

} // namespace

std::unique_ptr<TEditPeer> CreateEditPeer(TControlClient& control) { return std::make_unique<TEditPeerImpl>(control); }

} // namespace Vcl
