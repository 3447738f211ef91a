#pragma once
// Writing a file so that a failure leaves the file that was there as it was:
// the new one is written beside it under a name of its own, flushed to the
// disk, and only then renamed over it in one step.

#include "vcl/components/SystemServices.h"

#include <string>
#include <string_view>

namespace Vcl {

// Throws EFCreateError with the reason in the system's words.
void WriteFileInPlace(const std::string& fileName, std::string_view data);
// Throws EFCreateError when what stands under the name is no file to replace
// (a named pipe, a device such as NUL or CON); told by its status alone, as
// the C runtime reads it, without opening it.
void RefuseSpecialFile(const std::string& fileName);

} // namespace Vcl
