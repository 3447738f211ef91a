#pragma once
// What every Windows peer of a control does with the window behind it: its
// parent, bounds, font, tab order and accessible texts, and the context-menu
// requests it reports to its control. Only the Windows platform part
// includes it.
//
// Bounds and fonts arrive in layout pixels and are shown at the scale factor
// of the top-level window the control stands in (see Dpi.h), so each peer
// keeps them and shows them again when that factor changes.
//
// The system makes every child window inside some parent, so a control's
// window is made only once the control is shown in a parent that has one:
// made there, with its final bounds, text and style, visible from the start,
// given its font once and put in its place in the parent's tab order. Until
// then, and again once it is taken out of every parent, the peer keeps all
// of it. The layout is streamed in before anything is shown, so each window
// is made once, where it stays.

#include "vcl/components/Platform.h"
#include "vcl/win32/system/FontHandle.h"
#include "vcl/win32/system/Guarded.h"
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
    // Takes over the window, a top-level one made at once.
    void Attach(HWND window, bool subclass);
    // The control's own window, made in `parent` at `bounds` (device
    // pixels) and visible; throws where the system makes none.
    virtual HWND MakeWindow(HWND /*parent*/, const RECT& /*bounds*/) { return nullptr; }
    // What the window alone knew, kept before it goes while the control
    // lives on (taken out of every parent).
    virtual void KeepState() {}
    // Whether the window shows a font of its own (a form's does not: only
    // its controls take the font it passes down).
    virtual bool ShowsFont() const { return true; }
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
    // Makes the window where it can stand now, and those of the children
    // waiting for it.
    void MakeInPlace();
    void TakeOut();
    // Where a window made now goes among its siblings: in its parent's tab
    // order, before the next one that has a window.
    void PlaceInTabOrder();

    static inline bool Annotating_ = false;
    TControlClient& Client_;
    HWND Handle_ = nullptr;
    // The control's own procedure, for a subclassed window; null otherwise.
    WNDPROC Original_ = nullptr;
    TWindowHolder* Parent_ = nullptr;
    std::vector<TWindowHolder*> Children_;
    // The children in the order keyboard focus visits them, as last told.
    std::vector<TWindowHolder*> TabOrder_;
    // Shown in its parent (and made as soon as the parent has a window).
    bool Visible_ = false;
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

} // namespace Vcl
