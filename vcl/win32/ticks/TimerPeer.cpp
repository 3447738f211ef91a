/*
 * Gives a timer component at most one entry in the shared schedule, which must outlive the peer,
 * as its destructor still calls Stop.
 */
#include "vcl/win32/ticks/TimerPeer.h"

namespace Vcl {

namespace {

class TTimerPeerImpl final : public TTimerPeer {
public:
    TTimerPeerImpl(TTimerClient& client, TTicks& ticks) : Client_(client), Ticks_(ticks) {}
    ~TTimerPeerImpl() override { Stop(); }

    void Start(int interval) override
    {
        Stop();
        Id_ = Ticks_.Start(Client_, interval);
    }

    void Stop() override
    {
        if (Id_ != 0)
            Ticks_.Stop(Id_);
        // Zero marks that no entry is held, so stopping twice, as Start after Stop does, is
        // harmless.
        Id_ = 0;
    }

    bool Running() const override { return Id_ != 0 && Ticks_.Running(Id_); }

private:
    TTimerClient& Client_;
    TTicks& Ticks_;
    TTicks::TId Id_ = 0;
};

} // namespace

std::unique_ptr<TTimerPeer> CreateTimerPeer(TTimerClient& client, TTicks& ticks)
{
    return std::make_unique<TTimerPeerImpl>(client, ticks);
}

} // namespace Vcl
