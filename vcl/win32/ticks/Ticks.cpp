#include "vcl/win32/ticks/Ticks.h"

#include "vcl/core/SysUtils.h"
#include "vcl/win32/system/WideText.h"

#include <algorithm>
#include <vector>

namespace Vcl {

namespace {

// Windows 10 1803 and later; earlier systems refuse the flag and get an
// ordinary waitable timer.
constexpr DWORD HighResolution = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// The waitable timer may wake the loop a hair before the steady clock
// reaches the tick; that still counts as the tick.
constexpr auto Slack = std::chrono::microseconds(500);

// While the program's own loop ticks, the fallback WM_TIMER is put off this
// many intervals ahead, and put off again once it comes within an interval
// and a half of the next tick: one SetTimer every few ticks.
constexpr int PutOffIntervals = 8;

UINT Milliseconds(std::chrono::steady_clock::duration wait)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
    return static_cast<UINT>(std::clamp<long long>(ms, 1, USER_TIMER_MAXIMUM));
}

} // namespace

TTicks::TTicks(HWND window) : Window_(window)
{
    Waitable_ = CreateWaitableTimerExW(nullptr, nullptr, HighResolution, TIMER_ALL_ACCESS);
    if (!Waitable_)
        Waitable_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (Waitable_ && Window_ && !Filtered_) {
        Filter_ = SetWindowsHookExW(WH_MSGFILTER, &TTicks::Filter, nullptr, GetCurrentThreadId());
        if (Filter_)
            Filtered_ = this;
    }
}

TTicks::~TTicks()
{
    if (Filter_) {
        UnhookWindowsHookEx(Filter_);
        Filtered_ = nullptr;
    }
    if (Window_)
        for (const auto& entry : Timers_)
            KillTimer(Window_, entry.first);
    if (Waitable_)
        CloseHandle(Waitable_);
}

void TTicks::Subscribe(TTickListener& listener) { Listeners_.push_back(&listener); }

void TTicks::Unsubscribe(TTickListener& listener) { std::erase(Listeners_, &listener); }

// Tells every listener of a tick's beginning, and of its end however the
// tick's client leaves it; a listener gone in between is told nothing.
class TTicks::TTelling {
public:
    explicit TTelling(TTicks& ticks) : Ticks_(ticks)
    {
        for (std::size_t i = 0; i < Ticks_.Listeners_.size(); ++i)
            Ticks_.Listeners_[i]->TickBegan();
    }
    ~TTelling()
    {
        // A listener's end draws nothing of the layer's, so the list holds
        // still while it is told.
        for (std::size_t i = 0; i < Ticks_.Listeners_.size(); ++i)
            Ticks_.Listeners_[i]->TickEnded();
    }
    TTelling(const TTelling&) = delete;
    TTelling& operator=(const TTelling&) = delete;

private:
    TTicks& Ticks_;
};

TTicks::TId TTicks::Start(TTimerClient& client, int interval)
{
    if (!Window_ && !Waitable_)
        throw Exception("cannot make a timer: " + SystemErrorText(GetLastError()));
    const TId id = ++LastId_;
    const auto every = std::chrono::milliseconds(std::max(interval, 1));
    const TClock::time_point now = TClock::now();
    TTimer& timer = Timers_[id] = TTimer{&client, every, now + every, now, false};
    if (Waitable_ && !Modal_)
        PutOffFallback(id, timer, now);
    else
        FallbackAtInterval(id, timer);
    Arm();
    return id;
}

void TTicks::Stop(TId id)
{
    if (Timers_.erase(id) == 0)
        return;
    if (Window_)
        KillTimer(Window_, id);
    Arm();
}

bool TTicks::AnyDue() const
{
    const TClock::time_point now = TClock::now();
    return std::any_of(Timers_.begin(), Timers_.end(),
                       [&](const auto& timer) { return timer.second.Next <= now + Slack; });
}

// A tick may stop, start or destroy timers, its own too: each is looked up
// again before it ticks.
void TTicks::TickDue()
{
    const TClock::time_point now = TClock::now();
    std::vector<TId> due;
    for (const auto& [id, timer] : Timers_)
        if (timer.Next <= now + Slack)
            due.push_back(id);
    bool ticked = false;
    for (const TId id : due)
        if (const auto timer = Timers_.find(id); timer != Timers_.end() && timer->second.Next <= now + Slack) {
            Tick(id, now, false);
            ticked = true;
        }
    // Each tick armed the waitable timer already. Woken with no tick due
    // (early, or for a tick another loop gave), it is set again from the
    // schedule.
    if (!ticked) {
        Period_ = {};
        Arm();
    }
}

bool TTicks::ServedElsewhere(const MSG& message) const
{
    return Waitable_ && message.message == WM_TIMER && message.hwnd == Window_ && Window_;
}

void TTicks::OwnLoopResumed() { Modal_ = false; }

void TTicks::ModalLoopEntered()
{
    Modal_ = true;
    for (auto& [id, timer] : Timers_)
        FallbackAtInterval(id, timer);
}

void TTicks::PutOffFallback(TId id, TTimer& timer, TClock::time_point now)
{
    if (!Window_)
        return;
    const TClock::duration wait = timer.Interval * PutOffIntervals + timer.Interval / 2;
    timer.Fallback = now + wait;
    timer.FallbackEvery = false;
    SetTimer(Window_, id, Milliseconds(wait), nullptr);
}

void TTicks::FallbackAtInterval(TId id, TTimer& timer)
{
    if (!Window_ || timer.FallbackEvery)
        return;
    timer.FallbackEvery = true;
    SetTimer(Window_, id, Milliseconds(timer.Interval), nullptr);
}

void TTicks::TimerMessage(TId id)
{
    const auto timer = Timers_.find(id);
    if (timer == Timers_.end())
        return;
    const TClock::time_point now = TClock::now();
    if (timer->second.Next <= now + Early(timer->second.Interval))
        Tick(id, now, true);
}

// The client may end this timer (or every timer) from its tick, so nothing
// of it is touched after that.
//
// A tick given by a WM_TIMER is one in another loop: the WM_TIMER comes at
// the interval from then on, for as long as that loop lasts. A tick of the
// program's own loop puts it off again when it comes at the interval or
// would come before the next tick.
void TTicks::Tick(TId id, TClock::time_point now, bool fromMessage)
{
    TTimer& timer = Timers_.at(id);
    timer.Next += timer.Interval;
    if (timer.Next <= now)
        timer.Next = now + timer.Interval;
    TTimerClient* client = timer.Client;
    if (Waitable_) {
        if (fromMessage)
            FallbackAtInterval(id, timer);
        else if (timer.FallbackEvery || timer.Fallback < timer.Next + timer.Interval + timer.Interval / 2)
            PutOffFallback(id, timer, now);
    }
    Arm();
    const TTelling telling(*this);
    client->Tick();
}

void TTicks::Arm()
{
    if (!Waitable_)
        return;
    if (Timers_.empty()) {
        Period_ = {};
        CancelWaitableTimer(Waitable_);
        return;
    }
    TClock::time_point next = TClock::time_point::max();
    for (const auto& entry : Timers_)
        next = std::min(next, entry.second.Next);
    // One timer keeping to its schedule: the periodic timer already comes
    // for its next tick.
    const TClock::duration interval = Timers_.begin()->second.Interval;
    const bool periodic = Timers_.size() == 1;
    if (periodic && Period_ == interval && next >= PeriodicStart_ &&
        (next - PeriodicStart_) % Period_ == TClock::duration::zero())
        return;
    // A relative time, in units of 100 ns and negative; never zero, which
    // the system would take for an absolute time.
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(next - TClock::now());
    LARGE_INTEGER due;
    due.QuadPart = -std::max<long long>(wait.count() / 100, 1);
    const LONG period = periodic ? static_cast<LONG>(Milliseconds(interval)) : 0;
    if (!SetWaitableTimer(Waitable_, &due, period, nullptr, nullptr, FALSE) || !periodic) {
        Period_ = {};
        return;
    }
    PeriodicStart_ = next;
    Period_ = interval;
}

LRESULT CALLBACK TTicks::Filter(int code, WPARAM wParam, LPARAM lParam)
{
    TTicks* ticks = Filtered_;
    if (code >= 0 && ticks) {
        if (ticks->OwnFilterCall_)
            ticks->OwnFilterCall_ = false;
        else
            ticks->ModalLoopEntered();
    }
    return CallNextHookEx(ticks ? ticks->Filter_ : nullptr, code, wParam, lParam);
}

} // namespace Vcl
