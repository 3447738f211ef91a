#pragma once
// Delivery of events to their handlers, as the message loop does it: an
// exception escaping a handler goes to the exception handler the application
// installs (which shows it), and the loop goes on. Controls deliver every
// event through here, so none of them needs to know the application object.
// Standard C++ only.

#include "vcl/core/TypeInfo.h"

namespace Vcl {

// Called from inside a catch block with the event's sender; rethrowing gives
// it the exception.
using TExceptionHandler = std::function<void(TObject* Sender)>;
void SetExceptionHandler(TExceptionHandler handler);

// Runs the handler, if there is one. Without an exception handler an
// escaping exception goes on to the caller.
void DispatchEvent(const TNotifyEvent& handler, TObject* sender);

// Only inside a catch block: the exception being handled goes to the
// exception handler, or on to the caller when none is installed.
void HandleEventException(TObject* sender);

} // namespace Vcl
