#include "ExtCtrls.h"

#include "FormReader.h"
#include "Forms.h"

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
    if (Application->ShowingException())
        return;
    DispatchEvent(OnTimer_, this);
}

namespace {

TTimer& AsTimer(TComponent& instance) { return static_cast<TTimer&>(instance); }

const TPropInfo TimerProperties[] = {
    {"Enabled", [](TComponent& c, const TFormProperty& p, TReader&) { AsTimer(c).SetEnabled(ReadBoolean(p)); }},
    {"Interval", [](TComponent& c, const TFormProperty& p, TReader&) {
         AsTimer(c).SetInterval(ReadInt(p, 0, std::numeric_limits<int>::max()));
     }},
    {"OnTimer", [](TComponent& c, const TFormProperty& p, TReader& reader) {
         AsTimer(c).SetOnTimer(reader.ReadEvent(p));
     }},
};

} // namespace

VCL_DEFINE_CLASS(TTimer, TComponent, &CreateInstance<TTimer>, TimerProperties)

} // namespace Vcl
