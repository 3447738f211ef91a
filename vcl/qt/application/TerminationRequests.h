#pragma once
// SIGTERM, the polite request to end that a session sends at logout and that
// is the one way to ask on a compositor nobody can click on, delivered as an
// event of the message loop rather than ending the process where it stands.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace Vcl {

// While one exists, SIGTERM runs onRequest from the message loop. One at a
// time; the signal's previous handling comes back when it ends.
class TTerminationRequests {
public:
    explicit TTerminationRequests(std::function<void()> onRequest);
    ~TTerminationRequests();
    TTerminationRequests(const TTerminationRequests&) = delete;
    TTerminationRequests& operator=(const TTerminationRequests&) = delete;

private:
    std::function<void()> OnRequest_;
    int Pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> Notifier_;
    bool Installed_ = false;
};

} // namespace Vcl
