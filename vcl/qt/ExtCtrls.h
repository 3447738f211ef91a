#pragma once
// The timer: a component with no window that runs OnTimer every Interval
// milliseconds while it is enabled.

#include "vcl/core/Classes.h"

#include <memory>

class QTimer;

namespace Vcl {

class TTimer : public TComponent {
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
    void UpdateTimer();

    std::unique_ptr<QTimer> Timer_;
    TNotifyEvent OnTimer_;
    bool Enabled_ = true;
    int Interval_ = 1000;
};

} // namespace Vcl
