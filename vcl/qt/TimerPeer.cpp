/*
 * Ticks a TTimerClient from a QTimer, and so only while the thread's event loop is running.
 */
#include "vcl/qt/Peers.h"

#include <QTimer>

namespace Vcl {

namespace {

class TTimerPeerImpl final : public TTimerPeer {
public:
    explicit TTimerPeerImpl(TTimerClient& client)
    {
        Timer_.setTimerType(Qt::PreciseTimer);
        // The client is captured by reference, so it must outlive this peer.
        QObject::connect(&Timer_, &QTimer::timeout, [&client] { client.Tick(); });
    }

    // Starting a running timer restarts it with the new interval.
    void Start(int interval) override { Timer_.start(interval); }
    void Stop() override { Timer_.stop(); }
    bool Running() const override { return Timer_.isActive(); }

private:
    QTimer Timer_;
};

} // namespace

std::unique_ptr<TTimerPeer> CreateTimerPeer(TTimerClient& client) { return std::make_unique<TTimerPeerImpl>(client); }

} // namespace Vcl
