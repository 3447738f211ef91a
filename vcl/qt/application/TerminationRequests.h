#pragma once
// The requests to end that come as signals, delivered as an event of the
// message loop rather than ending the process where it stands: SIGTERM, the
// polite request a session sends at logout and the one way to ask on a
// compositor nobody can click on; SIGINT, Ctrl+C in the terminal the program
// was started from; SIGHUP, that terminal closed.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace Vcl {

// While one exists, each of those signals runs onRequest from the message
// loop. A signal ignored when it is made stays ignored: started through nohup
// (SIGHUP) or in the background of a script (SIGINT), the program was asked
// to outlive them. One at a time; the signals' previous handling comes back
// when it ends.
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
    bool Installed_[3] = {};
};

} // namespace Vcl
