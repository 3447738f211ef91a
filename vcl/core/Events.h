#pragma once
// Delivery of events to their handlers, as the message loop does it: an
// exception escaping a handler goes to the exception handler the application
// installs (which shows it), and the loop goes on. Controls deliver every
// event through here, so none of them needs to know the application object.
// Standard C++ only.

#include "vcl/core/TypeInfo.h"

namespace Vcl {

// What is called once the exception's message is off the screen again (at
// once where it was not shown in a box); may be empty.
using TDismissed = std::function<void()>;

// Called from inside a catch block with the event's sender; rethrowing gives
// it the exception. It calls `dismissed`, when there is one, exactly once.
using TExceptionHandler = std::function<void(TObject* Sender, TDismissed dismissed)>;
void SetExceptionHandler(TExceptionHandler handler);

// Runs the handler, if there is one. Without an exception handler an
// escaping exception goes on to the caller.
void DispatchEvent(const TNotifyEvent& handler, TObject* sender);

// Only inside a catch block: the exception being handled goes to the
// exception handler, or on to the caller when none is installed (and then
// `dismissed` is never called).
void HandleEventException(TObject* sender, TDismissed dismissed = nullptr);

} // namespace Vcl
