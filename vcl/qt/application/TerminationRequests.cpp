/*
 * Carries termination signals from a signal handler into Qt's event loop through a pipe. The
 * handler writes a byte, the notifier on the read end wakes the loop, and the callback runs there
 * as ordinary code. The constructor and destructor depend on their order of steps, since a signal
 * can arrive between any two of them.
 */
#include "vcl/qt/application/TerminationRequests.h"

#include "vcl/core/SysUtils.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace Vcl {

namespace {

// A signal handler may do next to nothing: it writes one byte down a pipe
// whose other end the message loop watches.
volatile std::sig_atomic_t RequestPipe = -1;
constexpr int Requests[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction PreviousHandling[std::size(Requests)]{};

extern "C" void OnTermination(int)
{
    // The write may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(RequestPipe, &byte, 1);
    errno = saved;
}

} // namespace

TTerminationRequests::TTerminationRequests(std::function<void()> onRequest) : OnRequest_(std::move(onRequest))
{
    if (RequestPipe != -1)
        throw Exception("termination requests are already being watched");
    // Non-blocking at both ends: a full pipe cannot stall the handler, and the draining loop ends
    // once the pipe is empty.
    if (::pipe2(Pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception(std::string("cannot watch for termination requests: ") + std::strerror(errno));
    Notifier_ = std::make_unique<QSocketNotifier>(Pipe_[0], QSocketNotifier::Read);
    QObject::connect(Notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[64];
        while (::read(Pipe_[0], bytes, sizeof bytes) > 0) {
        }
        OnRequest_();
    });
    // Set before the handlers go in, so the first signal already finds the pipe.
    RequestPipe = Pipe_[1];
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    static_assert(std::size(Requests) == std::size(decltype(Installed_){}));
    for (std::size_t i = 0; i < std::size(Requests); ++i) {
        struct sigaction current {};
        if (::sigaction(Requests[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        Installed_[i] = ::sigaction(Requests[i], &action, &PreviousHandling[i]) == 0;
    }
}

TTerminationRequests::~TTerminationRequests()
{
    // The handlers go first, then the notifier, then the descriptors both of them use.
    for (std::size_t i = 0; i < std::size(Requests); ++i)
        if (Installed_[i])
            ::sigaction(Requests[i], &PreviousHandling[i], nullptr);
    RequestPipe = -1;
    Notifier_.reset();
    ::close(Pipe_[0]);
    ::close(Pipe_[1]);
}

} // namespace Vcl
