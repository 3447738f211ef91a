#include "vcl/qt/ExtCtrls.h"

#include "vcl/core/Events.h"
#include "vcl/core/PropertyValues.h"

#include <QTimer>

#include <limits>

namespace Vcl {

TTimer::TTimer(TComponent* owner) : TComponent(owner), Timer_(std::make_unique<QTimer>())
{
    Timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(Timer_.get(), &QTimer::timeout, [this] { Timer(); });
}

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

bool TTimer::Running() const { return Timer_->isActive(); }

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
    Timer_->stop();
    if (Enabled_ && Interval_ > 0 && OnTimer_)
        Timer_->start(Interval_);
}

void TTimer::Timer()
{
    // While an earlier tick's error is on screen, more ticks would only stack
    // more message boxes on it.
    if (HandlingException())
        return;
    DispatchEvent(OnTimer_, this);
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
