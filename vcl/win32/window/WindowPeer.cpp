#include "vcl/win32/window/WindowPeer.h"

#include "vcl/core/SysUtils.h"
#include "vcl/win32/window/Accessibility.h"
#include "vcl/win32/system/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace Vcl {

namespace {

// Which holder each of the layer's windows belongs to. Every message the
// loop delivers asks it, and so does every message a control receives, so
// it is a table of the process: it answers without asking the system, where
// a window property is a request to Wine's server each time. For the same
// reason controls are subclassed through their window procedure, not through
// comctl32, which keeps its chain in a window property.
std::unordered_map<HWND, TWindowHolder*>& Holders()
{
    static std::unordered_map<HWND, TWindowHolder*> holders;
    return holders;
}

} // namespace

int Scaled(int value, int scale)
{
    // The system keeps window coordinates well inside 2^30.
    constexpr std::int64_t Most = std::int64_t(1) << 30;
    return static_cast<int>(std::clamp(std::int64_t(value) * scale, -Most, Most));
}

TWindowHolder::TWindowHolder(TControlClient& client) : Client_(client) {}

TWindowHolder::~TWindowHolder()
{
    for (TWindowHolder* child : Children_)
        child->Parent_ = nullptr;
    if (Parent_) {
        std::erase(Parent_->Children_, this);
        std::erase(Parent_->TabOrder_, this);
    }
    Destroy();
}

void TWindowHolder::Destroy()
{
    if (const HWND window = Handle_) {
        Detach();
        DestroyWindow(window);
    }
}

TWindowHolder* TWindowHolder::OfWindow(HWND window)
{
    if (!window)
        return nullptr;
    const auto holder = Holders().find(window);
    return holder != Holders().end() ? holder->second : nullptr;
}

TWindowHolder* TWindowHolder::OfPeer(TControlPeer* peer) { return dynamic_cast<TWindowHolder*>(peer); }

UINT_PTR TWindowHolder::NewControlId()
{
    static UINT_PTR next = 100;
    return next < 0xFFFF ? next++ : 0xFFFF;
}

void TWindowHolder::Attach(HWND window, bool subclass)
{
    Handle_ = window;
    Holders()[window] = this;
    if (subclass)
        Original_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWindowHolder::SubclassProc)));
}

void TWindowHolder::Detach()
{
    if (!Handle_)
        return;
    if (Annotating_)
        ClearAccessibleTexts(Handle_);
    // Put back only if nothing subclassed the window after us.
    const auto ours = reinterpret_cast<LONG_PTR>(&TWindowHolder::SubclassProc);
    if (Original_ && GetWindowLongPtrW(Handle_, GWLP_WNDPROC) == ours)
        SetWindowLongPtrW(Handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original_));
    Original_ = nullptr;
    Holders().erase(Handle_);
    Handle_ = nullptr;
}

// The control's own procedure runs for everything but what the holder
// answers; after WM_NCDESTROY the holder has let the window go.
LRESULT CALLBACK TWindowHolder::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TWindowHolder* holder = OfWindow(window);
    if (!holder || !holder->Original_)
        return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC original = holder->Original_;
    switch (message) {
    case WM_CONTEXTMENU:
        // Asked for this window itself, not passed up from one inside it.
        if (reinterpret_cast<HWND>(wParam) == window &&
            Guarded([&] { return LRESULT(holder->ContextMenu(window, lParam)); }))
            return 0;
        break;
    case WM_GETOBJECT: AccessibilityAsked(); break;
    case WM_NCDESTROY: {
        holder->Detach();
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
    default: break;
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

// A request from the keyboard (the Menu key, Shift+F10) has no point of its
// own; the menu opens at the control's centre.
bool TWindowHolder::ContextMenu(HWND window, LPARAM position)
{
    POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    if (position == -1) {
        RECT bounds{};
        GetWindowRect(window, &bounds);
        at = {bounds.left + (bounds.right - bounds.left) / 2, bounds.top + (bounds.bottom - bounds.top) / 2};
    }
    return Client_.PopupRequested(TPoint{at.x, at.y});
}

int TWindowHolder::Scale() const { return Parent_ ? Parent_->Scale() : 1; }

const TFont* TWindowHolder::EffectiveFont() const
{
    if (Font_)
        return &*Font_;
    return Parent_ ? Parent_->EffectiveFont() : nullptr;
}

// Taken into another parent, the control is hidden until shown there; a
// window moves with it where the new parent has one, and goes where none
// does.
void TWindowHolder::SetParent(TControlPeer* parent)
{
    TWindowHolder* holder = OfPeer(parent);
    if (holder == Parent_)
        return;
    if (Parent_) {
        std::erase(Parent_->Children_, this);
        std::erase(Parent_->TabOrder_, this);
    }
    Parent_ = holder;
    Visible_ = false;
    if (holder)
        holder->Children_.push_back(this);
    if (!Handle_)
        return;
    if (!holder || !holder->Handle_) {
        TakeOut();
        return;
    }
    ShowWindow(Handle_, SW_HIDE);
    ::SetParent(Handle_, holder->Handle_);
    ShowAtScale();
}

void TWindowHolder::TakeOut()
{
    KeepState();
    for (TWindowHolder* child : Children_)
        child->TakeOut();
    Destroy();
    Shown_ = TFontHandle();
}

void TWindowHolder::Show()
{
    Visible_ = true;
    if (Handle_)
        ShowWindow(Handle_, SW_SHOWNA);
    else
        MakeInPlace();
}

void TWindowHolder::MakeInPlace()
{
    if (Handle_ || !Visible_ || !Parent_ || !Parent_->Handle_)
        return;
    const int scale = Scale();
    const TRect b = Bounds_.value_or(TRect{});
    const RECT bounds{Scaled(b.Left, scale), Scaled(b.Top, scale), Scaled(b.Right, scale), Scaled(b.Bottom, scale)};
    const HWND window = MakeWindow(Parent_->Handle_, bounds);
    if (!window)
        return;
    Attach(window, true);
    PlaceInTabOrder();
    if (const TFont* font = EffectiveFont()) {
        Shown_ = TFontHandle(*font, scale);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Shown_.Handle()), IsWindowVisible(window));
    }
    if (Annotating_)
        Annotate();
    for (TWindowHolder* child : Children_)
        child->MakeInPlace();
}

// A child window is made at the bottom of its siblings' order, and the
// dialog keys (IsDialogMessageW) visit them from the top down: where the
// controls are made in tab order, each is already where it belongs.
void TWindowHolder::PlaceInTabOrder()
{
    const std::vector<TWindowHolder*>& order = Parent_->TabOrder_;
    const auto self = std::find(order.begin(), order.end(), this);
    if (self == order.end())
        return;
    const bool lastMade = std::none_of(self + 1, order.end(), [](const TWindowHolder* next) { return next->Handle_; });
    if (lastMade)
        return;
    HWND after = HWND_TOP;
    for (auto before = order.begin(); before != self; ++before)
        if ((*before)->Handle_)
            after = (*before)->Handle_;
    SetWindowPos(Handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWindowHolder::SetBounds(const TRect& bounds)
{
    Bounds_ = bounds;
    PlaceWindow();
}

void TWindowHolder::PlaceWindow()
{
    if (!Handle_ || !Bounds_)
        return;
    const int scale = Scale();
    const TRect& b = *Bounds_;
    SetWindowPos(Handle_, nullptr, Scaled(b.Left, scale), Scaled(b.Top, scale), Scaled(b.Width(), scale),
                 Scaled(b.Height(), scale), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWindowHolder::SetFont(const TFont* font)
{
    if (font)
        Font_.emplace().Assign(*font);
    else
        Font_.reset();
    ApplyFont();
}

// The new font is in place before the old one goes. Children that follow
// this window's font follow it again.
void TWindowHolder::ApplyFont()
{
    if (Handle_ && ShowsFont()) {
        const TFont* font = EffectiveFont();
        TFontHandle next = font ? TFontHandle(*font, Scale()) : TFontHandle();
        SendMessageW(Handle_, WM_SETFONT, reinterpret_cast<WPARAM>(next.Handle()), TRUE);
        Shown_ = std::move(next);
    }
    for (TWindowHolder* child : Children_)
        if (!child->Font_)
            child->ApplyFont();
}

void TWindowHolder::ShowAtScale()
{
    PlaceWindow();
    ApplyFont();
    for (TWindowHolder* child : Children_)
        child->ShowAtScale();
}

// The dialog keys (IsDialogMessageW) visit child windows from the top of
// their order down, so the first in tab order goes on top. Windows made
// later take their places in it as they are made.
void TWindowHolder::SetTabOrder(std::span<TControlPeer* const> children)
{
    TabOrder_.clear();
    HWND after = HWND_TOP;
    for (TControlPeer* child : children) {
        TWindowHolder* holder = OfPeer(child);
        if (!holder || holder->Parent_ != this)
            continue;
        TabOrder_.push_back(holder);
        if (!holder->Handle_)
            continue;
        SetWindowPos(holder->Handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = holder->Handle_;
    }
}

void TWindowHolder::SetAccessibleName(std::string_view name)
{
    AccessibleName_ = name;
    if (Handle_ && Annotating_)
        SetAccessibleText(Handle_, TAccessibleText::atName, name);
}

void TWindowHolder::SetAccessibleDescription(std::string_view description)
{
    AccessibleDescription_ = description;
    if (Handle_ && Annotating_)
        SetAccessibleText(Handle_, TAccessibleText::atDescription, description);
}

void TWindowHolder::AccessibilityAsked()
{
    if (Annotating_)
        return;
    Annotating_ = true;
    for (const auto& [window, holder] : Holders())
        holder->Annotate();
}

void TWindowHolder::Annotate()
{
    if (!Handle_)
        return;
    if (!AccessibleName_.empty())
        SetAccessibleText(Handle_, TAccessibleText::atName, AccessibleName_);
    if (!AccessibleDescription_.empty())
        SetAccessibleText(Handle_, TAccessibleText::atDescription, AccessibleDescription_);
}

} // namespace Vcl
