#pragma once
// Exceptions and the system's frames: a window procedure, a hook or a timer's
// callback is called by the system, and an exception must not unwind through
// it. The work is guarded: what escapes goes to the layer's exception
// handler, and what escapes that too is kept until the program's own message
// loop can throw it.

#include "vcl/win32/system/WindowsApi.h"

namespace Vcl {

// Only inside a catch block: the exception goes to the layer's exception
// handler, and if it escapes that too, it is kept for the message loop.
void KeepEscapedException();
// Called by the message loop after each message it delivers.
void RethrowEscapedException();

template <class TWork>
LRESULT Guarded(TWork&& work, LRESULT failed = 0)
{
    try {
        return work();
    } catch (...) {
        KeepEscapedException();
        return failed;
    }
}

} // namespace Vcl
