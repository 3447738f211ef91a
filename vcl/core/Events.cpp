#include "vcl/core/Events.h"

#include <utility>

namespace Vcl {

namespace {

TExceptionHandler& ExceptionHandler()
{
    static TExceptionHandler handler;
    return handler;
}

int Handling = 0;

} // namespace

void SetExceptionHandler(TExceptionHandler handler) { ExceptionHandler() = std::move(handler); }

bool HandlingException() { return Handling > 0; }

void DispatchEvent(const TNotifyEvent& handler, TObject* sender)
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (...) {
        const TExceptionHandler& handle = ExceptionHandler();
        if (!handle)
            throw;
        ++Handling;
        struct TDone {
            ~TDone() { --Handling; }
        } done;
        handle(sender);
    }
}

} // namespace Vcl
