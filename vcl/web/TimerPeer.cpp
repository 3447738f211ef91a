#include "vcl/web/Dom.h"
#include "vcl/web/Peers.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>

namespace Vcl::Web {

namespace {

// Ticks kept to a schedule of the page's clock: each is set for the moment
// the last one was due plus the interval, not for the interval after it ran,
// so a late tick does not push back the ones after it. A page the browser
// held back (a hidden tab, a busy thread) by more than an interval gets one
// tick and a fresh schedule, not a burst of the missed ones.
class TTimerPeerImpl final : public TTimerPeer {
public:
    explicit TTimerPeerImpl(TTimerClient& client) : Client_(client) {}
    ~TTimerPeerImpl() override { Stop(); }

    void Start(int interval) override
    {
        Stop();
        Interval_ = interval;
        Due_ = emscripten_get_now() + Interval_;
        Schedule();
    }

    void Stop() override
    {
        if (Pending_ != 0)
            emscripten_clear_timeout(Pending_);
        Pending_ = 0;
    }

    bool Running() const override { return Pending_ != 0; }

private:
    void Schedule()
    {
        const double now = emscripten_get_now();
        Pending_ = emscripten_set_timeout(&TTimerPeerImpl::Fired, std::max(Due_ - now, 0.0), this);
    }

    static void Fired(void* self) { static_cast<TTimerPeerImpl*>(self)->Fire(); }

    // The next tick is set before this one runs, so a tick that stops or
    // restarts the timer has the last word.
    void Fire()
    {
        const double now = emscripten_get_now();
        Due_ += Interval_;
        if (Due_ < now - Interval_)
            Due_ = now + Interval_;
        Schedule();
        Deliver([this] { Client_.Tick(); });
    }

    TTimerClient& Client_;
    int Interval_ = 0;
    double Due_ = 0;
    long Pending_ = 0;
};

} // namespace

std::unique_ptr<TTimerPeer> CreateTimerPeer(TTimerClient& client) { return std::make_unique<TTimerPeerImpl>(client); }

} // namespace Vcl::Web
