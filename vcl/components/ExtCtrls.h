#pragma once
// The timer: a component with no window that runs OnTimer every Interval
// milliseconds while it is enabled.

#include "vcl/components/Platform.h"
#include "vcl/core/Classes.h"

#include <memory>

namespace Vcl {

class TTimer : public TComponent, private TTimerClient {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return Enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return Interval_; }
    void SetInterval(int interval);
    // Ticks while the timer is enabled, its interval is above 0 and this is set.
    const TNotifyEvent& OnTimer() const { return OnTimer_; }
    void SetOnTimer(TNotifyEvent handler);
    bool Running() const;

    // One tick, as the message loop delivers it.
    void Timer();

    void Loaded() override;

    VCL_DECLARE_CLASS

private:
    void Tick() override { Timer(); }
    void UpdateTimer();

    std::unique_ptr<TTimerPeer> Peer_;
    TNotifyEvent OnTimer_;
    bool Enabled_ = true;
    int Interval_ = 1000;
    // While this timer's own error is on screen.
    std::shared_ptr<bool> ShowingError_ = std::make_shared<bool>(false);
};

} // namespace Vcl
