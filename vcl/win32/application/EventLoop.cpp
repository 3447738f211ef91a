#include "vcl/win32/application/EventLoop.h"

#include "vcl/core/SysUtils.h"
#include "vcl/win32/window/Peers.h"
#include "vcl/win32/ticks/Ticks.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/window/WindowPeer.h"

namespace Vcl {

namespace {

// Keys go through the form's dialog keys first: Tab and Shift+Tab move the
// focus in tab order, Enter and Space click the focused button.
void Deliver(MSG& message)
{
    const HWND form = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (form && IsFormWindow(form)) {
        TTicks::TOwnDialogKeys own;
        if (IsDialogMessageW(form, &message))
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

} // namespace

void RunMessageLoop(const std::function<bool()>& done)
{
    TTicks& ticks = TTicks::Instance();
    while (!done()) {
        HANDLE waitable = ticks.Waitable();
        const DWORD count = waitable ? 1 : 0;
        const DWORD woken = MsgWaitForMultipleObjectsEx(count, &waitable, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_FAILED)
            throw Exception("the message loop cannot wait: " + SystemErrorText(GetLastError()));
        ticks.OwnLoopResumed();
        if (count == 1 && woken == WAIT_OBJECT_0) {
            ticks.TickDue();
            RethrowEscapedException();
            continue;
        }
        // Every message there is, unless a tick comes due in between: a busy
        // queue must not hold the timers back.
        MSG message;
        while (!done() && !ticks.AnyDue() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            if (!ticks.ServedElsewhere(message))
                Deliver(message);
            RethrowEscapedException();
        }
        if (ticks.AnyDue())
            ticks.TickDue();
        RethrowEscapedException();
    }
}

} // namespace Vcl
