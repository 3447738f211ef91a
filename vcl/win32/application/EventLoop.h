#pragma once
// The program's own message loop: messages, the dialog keys of the forms,
// and the timers' ticks (Ticks.h), until it is told to stop.

#include <functional>

namespace Vcl {

// Delivers messages and ticks until `done` says so (asked after every one)
// or a WM_QUIT arrives. An exception that escaped a window procedure
// comes out of here.
void RunMessageLoop(const std::function<bool()>& done);

} // namespace Vcl
