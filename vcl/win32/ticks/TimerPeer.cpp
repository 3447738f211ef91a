#include "vcl/win32/window/Peers.h"
#include "vcl/win32/ticks/Ticks.h"

namespace Vcl {

namespace {

class TTimerPeerImpl final : public TTimerPeer {
public:
    explicit TTimerPeerImpl(TTimerClient& client) : Client_(client) {}
    ~TTimerPeerImpl() override { Stop(); }

    void Start(int interval) override
    {
        Stop();
        Id_ = TTicks::Instance().Start(Client_, interval);
    }

    void Stop() override
    {
        if (Id_ != 0)
            TTicks::Instance().Stop(Id_);
        Id_ = 0;
    }

    bool Running() const override { return Id_ != 0 && TTicks::Instance().Running(Id_); }

private:
    TTimerClient& Client_;
    TTicks::TId Id_ = 0;
};

} // namespace

std::unique_ptr<TTimerPeer> CreateTimerPeer(TTimerClient& client) { return std::make_unique<TTimerPeerImpl>(client); }

} // namespace Vcl
