#include "vcl/components/Forms.h"
#include "vcl/components/ScreenFit.h"
#include "vcl/core/SysUtils.h"
#include "vcl/win32/system/Dpi.h"
#include "vcl/win32/window/Peers.h"
#include "vcl/win32/system/Resources.h"
#include "vcl/win32/system/SystemColors.h"
#include "vcl/win32/ticks/Ticks.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/window/WindowPeer.h"
#include "vcl/win32/surface/WindowSurface.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace Vcl {

namespace {

constexpr const wchar_t* FormClass = L"VclForm";
// Where Wine keeps the X window a top-level window stands on, and when,
// after the window is deactivated, it looks whether it still has one.
constexpr const wchar_t* XWindowProperty = L"__wine_x11_whole_window";
constexpr UINT_PTR XWindowCheck = 1;
constexpr UINT XWindowCheckDelay = 50; // milliseconds

// A form's bounds are its outer rectangle, frame included: the position as
// the screen counts its pixels, the size in layout pixels at the window's
// scale factor. Closing the window hides it, as closing a form does; the
// window itself goes with its peer.
class TFormPeerImpl final : public TWindowPeer<TFormPeer> {
public:
    TFormPeerImpl(TControlClient& control, TTicks& ticks) : TWindowPeer(control), Ticks_(ticks)
    {
        RegisterFormClass();
        const HWND window =
            CreateWindowExW(0, FormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window)
            throw Exception("cannot make a window: " + SystemErrorText(GetLastError()));
        Attach(window, false);
        Scale_ = ScaleForDpi(DpiOf(window));
        Surface_ = std::make_unique<TWindowSurface>(window, Scale_, ticks);
        SetIcons();
    }

    // The window goes before the surface it shows.
    ~TFormPeerImpl() override { Destroy(); }

    int Scale() const override { return Scale_; }

    void SetCaption(std::string_view caption) override { SetWindowTextW(Handle(), WideText(caption).c_str()); }

    void SetColor(TColor color) override
    {
        Color_ = color;
        Surface_->SetBackground(ColorToRgb(color));
        InvalidateRect(Handle(), nullptr, FALSE);
    }

    void Show() override
    {
        Closed_ = false;
        ShowWindow(Handle(), SW_SHOW);
        SetForegroundWindow(Handle());
        StandsOnXWindow_ = GetPropW(Handle(), XWindowProperty) != nullptr;
    }
    void Close() override
    {
        if (Handle())
            SendMessageW(Handle(), WM_CLOSE, 0, 0);
    }
    bool Visible() const override { return Handle() && IsWindowVisible(Handle()); }
    TPaintDevice& Canvas() override { return *Surface_; }
    int CanvasScale() const override { return Surface_->Scale(); }

    TWindowSurface& Surface() { return *Surface_; }
    // Closed by the user or the program, or gone altogether.
    bool Closed() const { return Closed_ || !Handle(); }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static void RegisterFormClass();
    void SetIcons();
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> DrawingMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> ControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void PlaceWindow() override;
    bool ShowsFont() const override { return false; }
    void Paint();
    void ScaleChanged(unsigned dpi, const RECT* suggested);
    void Activated(bool active);
    void CloseIfXWindowGone();

    TTicks& Ticks_;
    int Scale_ = 1;
    TColor Color_ = clBtnFace;
    bool Closed_ = false;
    // Shown on an X window of Wine's (see CloseIfXWindowGone).
    bool StandsOnXWindow_ = false;
    // The control that had the keyboard focus when the window was last
    // deactivated, given it back when the window is activated again.
    HWND Focus_ = nullptr;
    std::unique_ptr<TWindowSurface> Surface_;
};

void TFormPeerImpl::RegisterFormClass()
{
    static const bool registered = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = &TFormPeerImpl::Procedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        type.lpszClassName = FormClass;
        return RegisterClassExW(&type) != 0;
    }();
    if (!registered)
        throw Exception("cannot register the window class: " + SystemErrorText(GetLastError()));
}

// The icon in the size the window's scale asks for, from MAINICON.
void TFormPeerImpl::SetIcons()
{
    const unsigned dpi = DpiOf(Handle());
    if (const HICON big = ApplicationIcon(GetSystemMetricsForDpi(SM_CXICON, dpi)))
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (const HICON small = ApplicationIcon(GetSystemMetricsForDpi(SM_CXSMICON, dpi)))
        SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

// The screen's scale factor is known once the window stands where it goes,
// so the size follows the move. Where the rectangle at that size runs off
// the monitor's work area (the screen less the taskbar), it is moved inside.
void TFormPeerImpl::PlaceWindow()
{
    if (!Handle() || !Bounds())
        return;
    const TRect& b = *Bounds();
    const int scale = ScaleForDpi(DpiAt(POINT{b.Left, b.Top}, Handle()));
    if (scale != Scale_)
        ScaleChanged(static_cast<unsigned>(scale) * DesignDpi, nullptr);
    const auto end = [](int start, int size) {
        return static_cast<int>(std::min<std::int64_t>(std::int64_t(start) + size, std::numeric_limits<int>::max()));
    };
    const TRect wanted{b.Left, b.Top, end(b.Left, Scaled(b.Width(), Scale_)), end(b.Top, Scaled(b.Height(), Scale_))};
    const RECT asked{wanted.Left, wanted.Top, wanted.Right, wanted.Bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    TRect area;
    if (GetMonitorInfoW(MonitorFromRect(&asked, MONITOR_DEFAULTTONEAREST), &monitor))
        area = {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
    const TRect placed = KeptOnScreen(wanted, area);
    SetWindowPos(Handle(), nullptr, placed.Left, placed.Top, placed.Width(), placed.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// On a screen of another resolution everything is shown again at its scale
// factor: the window's size, the controls' bounds and fonts, the drawing.
void TFormPeerImpl::ScaleChanged(unsigned dpi, const RECT* suggested)
{
    const int scale = ScaleForDpi(dpi);
    if (scale == Scale_)
        return;
    Scale_ = scale;
    Surface_->Rescale(scale);
    SetIcons();
    if (suggested && Bounds()) {
        const TRect& b = *Bounds();
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, Scaled(b.Width(), scale),
                     Scaled(b.Height(), scale), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowAtScale();
}

void TFormPeerImpl::Paint()
{
    // The batch drawn since the last present joins this paint, rather than
    // coming after it.
    Surface_->Present();
    TRegion area;
    GetUpdateRgn(Handle(), area.Handle(), FALSE);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    if (dc)
        Surface_->Paint(dc, area);
    EndPaint(Handle(), &paint);
}

// Under Wine a top-level window stands on an X window, and another X client
// may destroy that outright (a task killer, xdotool windowclose). Wine then
// forgets the X window, takes its property away and deactivates the window,
// and tells it nothing else: the window would live on, shown nowhere. A form
// deactivated looks again a moment later, and one whose X window went so is
// closed, so that the program ends as when the user closes it. On
// Windows no other program can destroy a window, and the property is never
// there.
void TFormPeerImpl::CloseIfXWindowGone()
{
    if (StandsOnXWindow_ && !Closed_ && IsWindowVisible(Handle()) && !GetPropW(Handle(), XWindowProperty)) {
        Closed_ = true;
        ShowWindow(Handle(), SW_HIDE);
    }
}

// As a dialog does: the focus comes back to the control that had it, or to
// the first in tab order when none had.
void TFormPeerImpl::Activated(bool active)
{
    const HWND focus = GetFocus();
    if (!active) {
        if (focus && IsChild(Handle(), focus))
            Focus_ = focus;
        return;
    }
    if (!Focus_ || !IsWindow(Focus_) || !IsChild(Handle(), Focus_))
        Focus_ = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (Focus_)
        SetFocus(Focus_);
}

// The surface's messages: painting, presenting a batch, the client area's
// size and scale, the colours.
std::optional<LRESULT> TFormPeerImpl::DrawingMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND:
        // The paint covers every pixel, the background included.
        return 1;
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(Handle(), &client);
        Surface_->Paint(reinterpret_cast<HDC>(wParam), TRegion(client));
        return 0;
    }
    case TWindowSurface::PresentMessage: Surface_->Present(); return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            Surface_->Resized(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_DPICHANGED: ScaleChanged(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_SYSCOLORCHANGE: SetColor(Color_); return std::nullopt;
    default: return std::nullopt;
    }
}

// The controls' messages: the focus, their notifications and colours, the
// default button, context menus.
std::optional<LRESULT> TFormPeerImpl::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = Handle();
    switch (message) {
    case WM_ACTIVATE:
        // The X events that go with it may still be on their way.
        if (LOWORD(wParam) == WA_INACTIVE && StandsOnXWindow_)
            SetTimer(window, XWindowCheck, XWindowCheckDelay, nullptr);
        // A minimised window keeps the focus nowhere.
        if (HIWORD(wParam) == 0)
            Activated(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SETFOCUS: Activated(true); return 0;
    case WM_COMMAND:
        if (TWindowHolder* child = OfWindow(reinterpret_cast<HWND>(lParam)); child && lParam != 0)
            child->Command(HIWORD(wParam));
        return 0;
    case DM_GETDEFID: {
        // Enter clicks the focused button, as the dialog keys ask it of the
        // window's default button.
        const HWND focus = GetFocus();
        if (focus && IsChild(window, focus) &&
            (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0)
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (TWindowHolder* child = OfWindow(reinterpret_cast<HWND>(lParam)))
            if (const HBRUSH brush = child->ControlColors(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        return std::nullopt;
    case WM_CONTEXTMENU:
        // A request passed up from a control was the control's to pass on,
        // and it did; the title bar's belongs to the window system.
        if (reinterpret_cast<HWND>(wParam) != window)
            return 0;
        if (lParam != -1 && SendMessageW(window, WM_NCHITTEST, 0, lParam) != HTCLIENT)
            return std::nullopt;
        if (ContextMenu(window, lParam))
            return 0;
        return std::nullopt;
    default: return std::nullopt;
    }
}

LRESULT TFormPeerImpl::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = Handle();
    if (const std::optional<LRESULT> drawn = DrawingMessage(message, wParam, lParam))
        return *drawn;
    if (const std::optional<LRESULT> answered = ControlMessage(message, wParam, lParam))
        return *answered;
    switch (message) {
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
    case WM_ENTERIDLE:
        // The system's own loop holds the thread: a menu, moving or sizing
        // the window, a message box or a dialog owned by it. (Its message
        // filter tells too, but a loop need not call one.)
        Ticks_.ModalLoopEntered();
        break;
    case WM_GETOBJECT: TWindowHolder::AccessibilityAsked(); break;
    case WM_TIMER:
        if (wParam != XWindowCheck)
            break;
        KillTimer(window, XWindowCheck);
        CloseIfXWindowGone();
        return 0;
    case WM_CLOSE:
        Closed_ = true;
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            Close();
        return 0;
    case WM_NCDESTROY: {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        Detach();
        return result;
    }
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK TFormPeerImpl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* form = dynamic_cast<TFormPeerImpl*>(OfWindow(window));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    return Guarded([&] { return form->Message(message, wParam, lParam); });
}

} // namespace

std::unique_ptr<TFormPeer> CreateFormPeer(TControlClient& control, TTicks& ticks)
{
    return std::make_unique<TFormPeerImpl>(control, ticks);
}

TWindowSurface& SurfaceOf(TForm& form) { return static_cast<TFormPeerImpl&>(form.Window()).Surface(); }

bool IsFormWindow(HWND window) { return dynamic_cast<TFormPeerImpl*>(TWindowHolder::OfWindow(window)) != nullptr; }

bool IsClosedForm(TFormPeer& form) { return static_cast<TFormPeerImpl&>(form).Closed(); }

HWND WindowOf(const TControl& control)
{
    TWindowHolder* holder = TWindowHolder::OfPeer(&control.Peer());
    return holder ? holder->Handle() : nullptr;
}

} // namespace Vcl
