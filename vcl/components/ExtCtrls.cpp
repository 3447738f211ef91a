#include "vcl/components/ExtCtrls.h"

#include "vcl/core/Events.h"
#include "vcl/core/PropertyValues.h"

#include <limits>

namespace Vcl {

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Peer_ = Platform().CreateTimer(*this); }

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled)
{
    Enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(int interval)
{
    Interval_ = interval;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    OnTimer_ = std::move(handler);
    UpdateTimer();
}

bool TTimer::Running() const { return Peer_->Running(); }

void TTimer::Loaded()
{
    TComponent::Loaded();
    UpdateTimer();
}

// Starting over on every change, as the component library's timer does, so a
// new interval or a re-enable counts from now. A timer whose layout is still
// streaming in starts once it is all there.
void TTimer::UpdateTimer()
{
    if (IsLoading())
        return;
    Peer_->Stop();
    if (Enabled_ && Interval_ > 0 && OnTimer_)
        Peer_->Start(Interval_);
}

// While this timer's own error is on screen further ticks would only stack
// more message boxes on it, one every interval, so they are dropped. Any
// other error leaves the ticks alone: the bars go on scrolling under a failed
// save's message box.
// The box may go after the timer has: the flag outlives it as long as the
// box needs it.
void TTimer::Timer()
{
    if (*ShowingError_ || !OnTimer_)
        return;
    try {
        OnTimer_(this);
    } catch (...) {
        *ShowingError_ = true;
        const std::weak_ptr<bool> showing = ShowingError_;
        const auto dismissed = [showing] {
            if (const std::shared_ptr<bool> flag = showing.lock())
                *flag = false;
        };
        try {
            HandleEventException(this, dismissed);
        } catch (...) {
            dismissed();
            throw;
        }
    }
}

namespace {

constexpr int MostInterval = std::numeric_limits<int>::max();

const TPropInfo TimerProperties[] = {
    Property<AsBoolean, &TTimer::SetEnabled>("Enabled"),
    Property<AsInt<0, MostInterval>, &TTimer::SetInterval>("Interval"),
    Property<AsEvent, &TTimer::SetOnTimer>("OnTimer"),
};

} // namespace

VCL_DEFINE_CLASS(TTimer, TComponent, .Create = &CreateInstance<TTimer>, .Properties = TimerProperties)

} // namespace Vcl
