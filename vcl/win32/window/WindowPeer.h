#pragma once
// What every Windows peer of a control does with the window behind it: its
// parent, bounds, font, tab order and accessible texts, and the context-menu
// requests it reports to its control. Only the Windows platform part
// includes it.
//
// Bounds and fonts arrive in layout pixels and are shown at the scale factor
// of the top-level window the control stands in (see Dpi.h), so each peer
// keeps them and shows them again when that factor changes. A control made
// before it has a parent waits, hidden, in a parking window of its own: the
// system makes every child window inside some parent.

#include "vcl/components/Platform.h"
#include "vcl/win32/system/FontHandle.h"
#include "vcl/win32/system/WindowsApi.h"

#include <optional>
#include <string>
#include <vector>

namespace Vcl {

class TWindowHolder {
public:
    explicit TWindowHolder(TControlClient& client);
    virtual ~TWindowHolder();
    TWindowHolder(const TWindowHolder&) = delete;
    TWindowHolder& operator=(const TWindowHolder&) = delete;

    // Null once the window is gone (destroyed with a parent, say).
    HWND Handle() const { return Handle_; }
    // The holder behind one of the layer's windows, null for any other.
    static TWindowHolder* OfWindow(HWND window);
    static TWindowHolder* OfPeer(TControlPeer* peer);
    // A hidden window of the program's own: it keeps controls that have no
    // parent yet, and owns what the program puts on the clipboard.
    static HWND ParkingWindow();

    void SetParent(TControlPeer* parent);
    void Show();
    void SetBounds(const TRect& bounds);
    void SetFont(const TFont* font);
    void SetTabOrder(std::span<TControlPeer* const> children);
    void SetAccessibleName(std::string_view name);
    void SetAccessibleDescription(std::string_view description);
    // Assistive technology asked one of the layer's windows for its object
    // (WM_GETOBJECT): from now on every window carries its accessible name
    // and description. Until then they are only kept, so that COM and the
    // accessibility library are loaded only for a program that a screen
    // reader reads. Called before the message is answered, so that the
    // first object made already finds them.
    static void AccessibilityAsked();

    // Device pixels per layout pixel of the top-level window the control
    // stands in (1 while it has none).
    virtual int Scale() const;
    // The font shown: the control's own, or with none the parent's.
    const TFont* EffectiveFont() const;
    TWindowHolder* Parent() const { return Parent_; }
    const std::string& AccessibleName() const { return AccessibleName_; }
    const std::string& AccessibleDescription() const { return AccessibleDescription_; }

    // A notification the window sent its parent (WM_COMMAND).
    virtual void Command(WORD /*code*/) {}
    // The colours of a field's text (WM_CTLCOLOR…); null to leave them.
    virtual HBRUSH ControlColors(HDC /*dc*/) { return nullptr; }

protected:
    // Takes over the window, made with ParkingWindow() or nothing as its parent.
    void Attach(HWND window, bool subclass);
    // The window's place at the current scale; a top-level window's differs.
    virtual void PlaceWindow();
    // Bounds and font shown again at a new scale, the children's too.
    void ShowAtScale();
    void ApplyFont();
    const std::optional<TRect>& Bounds() const { return Bounds_; }
    TControlClient& Client() const { return Client_; }
    // Asks the control for its menu; true when it showed one.
    bool ContextMenu(HWND window, LPARAM position);

    // The window goes now, before the rest of the peer; the holder forgets it.
    void Destroy();
    // The window is going (with its parent, say): nothing may reach the
    // holder through it any more.
    void Detach();
    // Child windows are told apart by their identifiers in a parent's
    // notifications; the dialog keys take 1 and 2 (IDOK, IDCANCEL) for the
    // dialog's own, so the layer's start above them.
    static UINT_PTR NewControlId();

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Annotate();

    static inline bool Annotating_ = false;
    TControlClient& Client_;
    HWND Handle_ = nullptr;
    // The control's own procedure, for a subclassed window; null otherwise.
    WNDPROC Original_ = nullptr;
    TWindowHolder* Parent_ = nullptr;
    std::vector<TWindowHolder*> Children_;
    std::optional<TRect> Bounds_;
    std::optional<TFont> Font_;
    TFontHandle Shown_;
    std::string AccessibleName_;
    std::string AccessibleDescription_;
};

// A peer interface carried out on a window.
template <class TInterface>
class TWindowPeer : public TInterface, public TWindowHolder {
public:
    explicit TWindowPeer(TControlClient& client) : TWindowHolder(client) {}

    void SetParent(TControlPeer* parent) override { TWindowHolder::SetParent(parent); }
    void Show() override { TWindowHolder::Show(); }
    void SetBounds(const TRect& bounds) override { TWindowHolder::SetBounds(bounds); }
    void SetFont(const TFont* font) override { TWindowHolder::SetFont(font); }
    void SetTabOrder(std::span<TControlPeer* const> children) override { TWindowHolder::SetTabOrder(children); }
    void SetAccessibleName(std::string_view name) override { TWindowHolder::SetAccessibleName(name); }
    void SetAccessibleDescription(std::string_view description) override
    {
        TWindowHolder::SetAccessibleDescription(description);
    }
};

// A layout coordinate times a scale factor, held inside what a window's
// coordinates can be.
int Scaled(int value, int scale);

// Only inside a catch block: the exception goes to the layer's exception
// handler, and if it escapes that too, it is kept for the message loop.
void KeepEscapedException();
// Called by the message loop after each message it delivers.
void RethrowEscapedException();

// Runs a window procedure's work: an exception must not unwind through the
// system's frames.
template <class TWork>
LRESULT Guarded(TWork&& work, LRESULT failed = 0)
{
    try {
        return work();
    } catch (...) {
        KeepEscapedException();
        return failed;
    }
}

} // namespace Vcl
