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
//   While the program's own loop ticks, it is put off far ahead (several
//   intervals, renewed only every few ticks, as every SetTimer is a request
//   to Wine's server); a window of the program told that such a loop begins
//   (WM_ENTERMENULOOP, WM_ENTERSIZEMOVE, WM_ENTERIDLE) sets it to the
//   interval at once, as does the message filter those loops call for
//   each message they take (WH_MSGFILTER: dialogs and message boxes, menus,
//   moving and sizing), and the program's own loop puts it off again once it
//   holds the thread again. A loop that tells nothing gets its ticks once
//   the put-off timer comes, and from then on at the interval. The
//   program's own loop drops any that still reach it.
//
// With one timer of a whole number of milliseconds, the waitable timer is
// periodic, set once for as long as the ticks keep to their schedule.
//
// Both serve the same schedule: a tick is due every interval from its start,
// and each one is given once, by whichever comes for it first; after a delay
// longer than an interval the missed ticks are dropped, as SetTimer drops
// them, rather than given in a burst. All of it runs on the one thread.

#include "vcl/components/Platform.h"
#include "vcl/win32/system/WindowsApi.h"

#include <chrono>
#include <map>
#include <vector>

namespace Vcl {

// Told as each tick begins and ends, whichever way it came: what a tick
// draws may wait for its end and go out at once (the window surface holds
// its batches so). Ticks nest where a tick enters a loop of the system's
// that ticks in turn.
class TTickListener {
public:
    virtual void TickBegan() = 0;
    virtual void TickEnded() = 0;

protected:
    ~TTickListener() = default;
};

class TTicks {
public:
    using TId = UINT_PTR;
    using TClock = std::chrono::steady_clock;

    // `window` receives the WM_TIMER messages, whose identifiers are the
    // timers' (TimerMessage); null when no window could be made, and the
    // waitable timer serves alone. Only one schedule at a time has the
    // message filter, which the system calls with no context of its own.
    explicit TTicks(HWND window);
    ~TTicks();
    TTicks(const TTicks&) = delete;
    TTicks& operator=(const TTicks&) = delete;

    // From now on, a tick every `interval` milliseconds (above 0).
    TId Start(TTimerClient& client, int interval);
    void Stop(TId id);
    bool Running(TId id) const { return Timers_.contains(id); }

    // A listener subscribed while a tick runs is told of its end alone.
    void Subscribe(TTickListener& listener);
    void Unsubscribe(TTickListener& listener);

    // For the program's own message loop: what to wait on (null when no
    // waitable timer could be made; the WM_TIMER messages then serve), the
    // ticks due, and the WM_TIMER messages it leaves undelivered.
    HANDLE Waitable() const { return Waitable_; }
    bool AnyDue() const;
    void TickDue();
    bool ServedElsewhere(const MSG& message) const;
    // A WM_TIMER message of the window, delivered by some loop.
    void TimerMessage(TId id);
    // The program's own loop holds the thread again (after a loop of the
    // system's, if there was one).
    void OwnLoopResumed();
    // A window of the program was told that a loop of the system's begins.
    void ModalLoopEntered();

    // Around the dialog keys of the program's own loop (IsDialogMessageW),
    // which call the message filter as a dialog's loop does: that first call
    // is the program's own loop's, any further one a loop the keys entered.
    class TOwnDialogKeys {
    public:
        explicit TOwnDialogKeys(TTicks& ticks) : Ticks_(ticks) { Ticks_.OwnFilterCall_ = true; }
        ~TOwnDialogKeys() { Ticks_.OwnFilterCall_ = false; }
        TOwnDialogKeys(const TOwnDialogKeys&) = delete;
        TOwnDialogKeys& operator=(const TOwnDialogKeys&) = delete;

    private:
        TTicks& Ticks_;
    };

    // The interval a WM_TIMER message must come within of its tick to count:
    // half of one, so that one a little early is not lost.
    static TClock::duration Early(TClock::duration interval) { return interval / 2; }

private:
    struct TTimer {
        TTimerClient* Client;
        TClock::duration Interval;
        TClock::time_point Next;
        // When its WM_TIMER comes unless put off again, and whether it comes
        // at the interval (another loop holds the thread).
        TClock::time_point Fallback;
        bool FallbackEvery = false;
    };
    class TTelling;
    static LRESULT CALLBACK Filter(int code, WPARAM wParam, LPARAM lParam);
    // fromMessage: given by a WM_TIMER, in a loop that is not the program's own.
    void Tick(TId id, TClock::time_point now, bool fromMessage);
    void PutOffFallback(TId id, TTimer& timer, TClock::time_point now);
    void FallbackAtInterval(TId id, TTimer& timer);
    void Arm();

    // The schedule that has the message filter.
    static inline TTicks* Filtered_ = nullptr;

    std::map<TId, TTimer> Timers_;
    TId LastId_ = 0;
    HANDLE Waitable_ = nullptr;
    HWND Window_ = nullptr; // receives the WM_TIMER messages
    bool Modal_ = false; // a loop of the system's was seen to begin
    bool OwnFilterCall_ = false;
    HHOOK Filter_ = nullptr;
    // The periodic waitable timer's schedule, while it has one: it comes at
    // Start + k * Period.
    TClock::time_point PeriodicStart_;
    TClock::duration Period_{};
    std::vector<TTickListener*> Listeners_;
};

} // namespace Vcl
