#include "vcl/win32/window/WindowPeer.h"

#include "vcl/core/Events.h"
#include "vcl/core/SysUtils.h"
#include "vcl/win32/window/Accessibility.h"
#include "vcl/win32/system/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <unordered_map>

namespace Vcl {

namespace {

constexpr const wchar_t* ParkingClass = L"VclParking";

// Which holder each of the layer's windows belongs to. Every message the
// loop delivers asks it, and so does every message a control receives: kept
// in the process, where a window property (and comctl32's subclassing, which
// keeps its chain in one) is a request to Wine's server each time.
std::unordered_map<HWND, TWindowHolder*>& Holders()
{
    static std::unordered_map<HWND, TWindowHolder*> holders;
    return holders;
}

std::exception_ptr& Escaped()
{
    static std::exception_ptr escaped;
    return escaped;
}

} // namespace

void KeepEscapedException()
{
    try {
        HandleEventException(nullptr);
    } catch (...) {
        if (!Escaped())
            Escaped() = std::current_exception();
    }
}

void RethrowEscapedException()
{
    if (std::exception_ptr escaped = std::exchange(Escaped(), nullptr))
        std::rethrow_exception(escaped);
}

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
    if (Parent_)
        std::erase(Parent_->Children_, this);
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

HWND TWindowHolder::ParkingWindow()
{
    static HWND parking = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = ParkingClass;
        RegisterClassExW(&type);
        return CreateWindowExW(WS_EX_TOOLWINDOW, ParkingClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               type.hInstance, nullptr);
    }();
    if (!parking)
        throw Exception("cannot make a window: " + SystemErrorText(GetLastError()));
    return parking;
}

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
    case WM_GETOBJECT:
        AccessibilityAsked();
        break;
    case WM_NCDESTROY: {
        holder->Detach();
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
    default:
        break;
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

void TWindowHolder::SetParent(TControlPeer* parent)
{
    TWindowHolder* holder = OfPeer(parent);
    if (Parent_)
        std::erase(Parent_->Children_, this);
    Parent_ = holder;
    if (holder)
        holder->Children_.push_back(this);
    if (!Handle_)
        return;
    ShowWindow(Handle_, SW_HIDE);
    ::SetParent(Handle_, holder && holder->Handle_ ? holder->Handle_ : ParkingWindow());
    ShowAtScale();
}

void TWindowHolder::Show()
{
    if (Handle_)
        ShowWindow(Handle_, SW_SHOWNA);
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
    if (Handle_) {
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
// their order down, so the first in tab order goes on top.
void TWindowHolder::SetTabOrder(std::span<TControlPeer* const> children)
{
    HWND after = HWND_TOP;
    for (TControlPeer* child : children) {
        TWindowHolder* holder = OfPeer(child);
        if (!holder || !holder->Handle_)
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
