/*
 * Hands a caught exception to the layer's handler and parks what escapes in one slot, emptied by
 * the rethrow.
 */
#include "vcl/win32/system/Guarded.h"

#include "vcl/core/Events.h"

#include <exception>
#include <utility>

namespace Vcl {

namespace {

std::exception_ptr& Escaped()
{
    static std::exception_ptr escaped;
    return escaped;
}

} // namespace

void KeepEscapedException()
{
    try {
        HandleEventException(nullptr);
    } catch (...) {
        // The first exception is kept; later ones are dropped until it is rethrown.
        if (!Escaped())
            Escaped() = std::current_exception();
    }
}

void RethrowEscapedException()
{
    if (std::exception_ptr escaped = std::exchange(Escaped(), nullptr))
        std::rethrow_exception(escaped);
}

} // namespace Vcl
