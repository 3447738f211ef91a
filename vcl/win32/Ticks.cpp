#include "vcl/win32/Ticks.h"

#include "vcl/core/SysUtils.h"
#include "vcl/win32/WideText.h"
#include "vcl/win32/WindowPeer.h"
#include "vcl/win32/WindowSurface.h"

#include <algorithm>
#include <vector>

namespace Vcl {

namespace {

constexpr const wchar_t* TicksClass = L"VclTicks";
// Windows 10 1803 and later; earlier systems refuse the flag and get an
// ordinary waitable timer.
constexpr DWORD HighResolution = 0x00000002;   // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// The waitable timer may wake the loop a hair before the steady clock
// reaches the tick; that still counts as the tick.
constexpr auto Slack = std::chrono::microseconds(500);

} // namespace

TTicks& TTicks::Instance()
{
    static TTicks ticks;
    return ticks;
}

TTicks::TTicks()
{
    Waitable_ = CreateWaitableTimerExW(nullptr, nullptr, HighResolution, TIMER_ALL_ACCESS);
    if (!Waitable_)
        Waitable_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = &TTicks::Procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = TicksClass;
    RegisterClassExW(&type);
    Window_ = CreateWindowExW(0, TicksClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
}

TTicks::TId TTicks::Start(TTimerClient& client, int interval)
{
    if (!Window_ && !Waitable_)
        throw Exception("cannot make a timer: " + SystemErrorText(GetLastError()));
    const TId id = ++LastId_;
    const auto every = std::chrono::milliseconds(std::max(interval, 1));
    Timers_[id] = TTimer{&client, every, TClock::now() + every};
    if (Window_)
        SetTimer(Window_, id, static_cast<UINT>(std::max(interval, 1)), nullptr);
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
    // Each tick armed the waitable timer already.
    if (!ticked)
        Arm();
}

bool TTicks::ServedElsewhere(const MSG& message) const
{
    return Waitable_ && message.message == WM_TIMER && message.hwnd == Window_ && Window_;
}

void TTicks::Fallback(TId id)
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
// While the waitable timer serves the ticks, the WM_TIMER of the same
// interval would wake the loop once a tick only to be dropped; so each tick
// the program's own loop gives puts that message off to half an interval
// after the next tick. It comes only when another loop holds the thread,
// and from then on at the interval, for as long as that loop lasts.
void TTicks::Tick(TId id, TClock::time_point now, bool fromMessage)
{
    TTimer& timer = Timers_.at(id);
    timer.Next += timer.Interval;
    if (timer.Next <= now)
        timer.Next = now + timer.Interval;
    TTimerClient* client = timer.Client;
    if (Window_ && Waitable_) {
        const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(timer.Interval).count();
        const auto wait = fromMessage ? interval : interval + interval / 2;
        SetTimer(Window_, id, static_cast<UINT>(std::clamp<long long>(wait, 1, USER_TIMER_MAXIMUM)), nullptr);
    }
    Arm();
    TWindowSurface::THeldBatches held;
    client->Tick();
}

void TTicks::Arm()
{
    if (!Waitable_)
        return;
    if (Timers_.empty()) {
        CancelWaitableTimer(Waitable_);
        return;
    }
    TClock::time_point next = TClock::time_point::max();
    for (const auto& entry : Timers_)
        next = std::min(next, entry.second.Next);
    // A relative time, in units of 100 ns and negative; never zero, which
    // the system would take for an absolute time.
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(next - TClock::now());
    LARGE_INTEGER due;
    due.QuadPart = -std::max<long long>(wait.count() / 100, 1);
    SetWaitableTimer(Waitable_, &due, 0, nullptr, nullptr, FALSE);
}

LRESULT CALLBACK TTicks::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
        return Guarded([&] {
            Instance().Fallback(wParam);
            return LRESULT(0);
        });
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace Vcl
