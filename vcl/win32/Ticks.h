#pragma once
// The one schedule of every running timer, and the two ways its ticks come:
//
// - In the program's own message loop, a high-resolution waitable timer set
//   for the next tick due, which the loop waits on beside the messages
//   (MsgWaitForMultipleObjectsEx). It keeps to the interval to a fraction of
//   a millisecond, where SetTimer alone follows the system's 15.6 ms tick and
//   makes 30 ms into 31.25.
// - In any other message loop (a message box, a menu, a dialog, moving or
//   sizing the window: the system runs those loops, and they know nothing of
//   the waitable timer), a SetTimer timer, whose WM_TIMER they deliver.
//   Each tick of the program's own loop puts it off to half an interval
//   after the next tick, so that it comes only once another loop holds the
//   thread, and then at the interval; the program's own loop drops any that
//   still reach it.
//
// Both serve the same schedule: a tick is due every interval from its start,
// and each one is given once, by whichever comes for it first; after a delay
// longer than an interval the missed ticks are dropped, as SetTimer drops
// them, rather than given in a burst. All of it runs on the one thread.

#include "vcl/components/Platform.h"
#include "vcl/win32/WindowsApi.h"

#include <chrono>
#include <map>

namespace Vcl {

class TTicks {
public:
    using TId = UINT_PTR;
    using TClock = std::chrono::steady_clock;

    static TTicks& Instance();

    // From now on, a tick every `interval` milliseconds (above 0).
    TId Start(TTimerClient& client, int interval);
    void Stop(TId id);
    bool Running(TId id) const { return Timers_.contains(id); }

    // For the program's own message loop: what to wait on (null when no
    // waitable timer could be made; the WM_TIMER messages then serve), the
    // ticks due, and the WM_TIMER messages it leaves undelivered.
    HANDLE Waitable() const { return Waitable_; }
    bool AnyDue() const;
    void TickDue();
    bool ServedElsewhere(const MSG& message) const;

    // The interval a WM_TIMER message must come within of its tick to count:
    // half of one, so that one a little early is not lost.
    static TClock::duration Early(TClock::duration interval) { return interval / 2; }

private:
    TTicks();
    struct TTimer {
        TTimerClient* Client;
        TClock::duration Interval;
        TClock::time_point Next;
    };
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Fallback(TId id);
    // fromMessage: given by a WM_TIMER, in a loop that is not the program's own.
    void Tick(TId id, TClock::time_point now, bool fromMessage);
    void Arm();

    std::map<TId, TTimer> Timers_;
    TId LastId_ = 0;
    HANDLE Waitable_ = nullptr;
    HWND Window_ = nullptr;   // receives the WM_TIMER messages
};

} // namespace Vcl
