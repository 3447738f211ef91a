#pragma once
// The program's own message loop, owned by the platform: messages, the dialog
// keys of the forms, and the timers' ticks, until it is told to stop. It
// keeps the timers' schedule (Ticks.h), which the timers' peers start and
// the forms' surfaces listen to, and the program's own hidden window, which
// receives the schedule's WM_TIMER messages and owns what the program puts
// on the clipboard.

#include "vcl/win32/ticks/Ticks.h"

#include <functional>

namespace Vcl {

class TMessagePump {
public:
    // Throws Exception when no window can be made (no display under Wine).
    TMessagePump();
    ~TMessagePump();
    TMessagePump(const TMessagePump&) = delete;
    TMessagePump& operator=(const TMessagePump&) = delete;

    TTicks& Ticks() { return Ticks_; }
    HWND Window() const { return Window_; }

    // Delivers messages and ticks until `done` says so (asked after every
    // one) or a WM_QUIT arrives. An exception that escaped a window
    // procedure comes out of here.
    void Run(const std::function<bool()>& done);

private:
    static HWND MakeWindow();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Every message there is, unless a tick comes due in between; false on
    // WM_QUIT.
    bool DeliverQueued(const std::function<bool()>& done);
    void Deliver(MSG& message);

    HWND Window_;
    TTicks Ticks_;
};

// The platform's own, made as it first connects (Win32Platform.cpp).
TMessagePump& MessagePump();

} // namespace Vcl
