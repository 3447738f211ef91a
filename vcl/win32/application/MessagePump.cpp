#include "vcl/win32/application/MessagePump.h"

#include "vcl/core/SysUtils.h"
#include "vcl/win32/system/Guarded.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/window/Peers.h"

namespace Vcl {

namespace {

constexpr const wchar_t* PumpClass = L"VclMessagePump";

} // namespace

HWND TMessagePump::MakeWindow()
{
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = &TMessagePump::Procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = PumpClass;
    RegisterClassExW(&type);
    // A message-only window, which no broadcast reaches; Wine now and then
    // refuses one while its desktop is busy ("invalid window handle"), and a
    // hidden top-level window, never shown, serves the same.
    for (const HWND parent : {HWND_MESSAGE, HWND{}}) {
        if (const HWND window =
                CreateWindowExW(0, PumpClass, L"", WS_POPUP, 0, 0, 0, 0, parent, nullptr, type.hInstance, nullptr))
            return window;
    }
    throw Exception("cannot make a window: " + SystemErrorText(GetLastError()));
}

TMessagePump::TMessagePump() : Window_(MakeWindow()), Ticks_(Window_)
{
    SetWindowLongPtrW(Window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TMessagePump::~TMessagePump()
{
    SetWindowLongPtrW(Window_, GWLP_USERDATA, 0);
    DestroyWindow(Window_);
}

LRESULT CALLBACK TMessagePump::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* pump = reinterpret_cast<TMessagePump*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && pump)
        return Guarded([&] {
            pump->Ticks_.TimerMessage(wParam);
            return LRESULT(0);
        });
    return DefWindowProcW(window, message, wParam, lParam);
}

// Keys go through the form's dialog keys first: Tab and Shift+Tab move the
// focus in tab order, Enter and Space click the focused button.
void TMessagePump::Deliver(MSG& message)
{
    const HWND form = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (form && IsFormWindow(form)) {
        TTicks::TOwnDialogKeys own(Ticks_);
        if (IsDialogMessageW(form, &message))
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// A busy queue must not hold the timers back.
bool TMessagePump::DeliverQueued(const std::function<bool()>& done)
{
    MSG message;
    while (!done() && !Ticks_.AnyDue() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        if (!Ticks_.ServedElsewhere(message))
            Deliver(message);
        RethrowEscapedException();
    }
    return true;
}

void TMessagePump::Run(const std::function<bool()>& done)
{
    while (!done()) {
        HANDLE waitable = Ticks_.Waitable();
        const DWORD count = waitable ? 1 : 0;
        const DWORD woken = MsgWaitForMultipleObjectsEx(count, &waitable, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_FAILED)
            throw Exception("the message loop cannot wait: " + SystemErrorText(GetLastError()));
        Ticks_.OwnLoopResumed();
        if (count == 1 && woken == WAIT_OBJECT_0) {
            Ticks_.TickDue();
            RethrowEscapedException();
            continue;
        }
        if (!DeliverQueued(done))
            return;
        if (Ticks_.AnyDue())
            Ticks_.TickDue();
        RethrowEscapedException();
    }
}

} // namespace Vcl
