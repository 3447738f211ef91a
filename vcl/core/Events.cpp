/*
 * Sends an exception that escapes an event handler to the one handler installed for the program.
 */
#include "vcl/core/Events.h"

#include <utility>

namespace Vcl {

namespace {

// Built on first use, so static objects may install a handler during start-up.
TExceptionHandler& ExceptionHandler()
{
    static TExceptionHandler handler;
    return handler;
}

} // namespace

void SetExceptionHandler(TExceptionHandler handler) { ExceptionHandler() = std::move(handler); }

void HandleEventException(TObject* sender, TDismissed dismissed)
{
    const TExceptionHandler& handle = ExceptionHandler();
    // Passes on the exception now being caught.
    if (!handle)
        throw;
    handle(sender, std::move(dismissed));
}

void DispatchEvent(const TNotifyEvent& handler, TObject* sender)
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (...) {
        HandleEventException(sender);
    }
}

} // namespace Vcl
