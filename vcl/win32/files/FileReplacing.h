#pragma once
// Writing a file so that a failure leaves the file that was there as it was:
// the new one is written beside it under a name of its own, flushed to the
// disk, and only then renamed over it in one step.

#include <string>
#include <string_view>

namespace Vcl {

// The reason it failed, in the system's words, or empty.
std::string WriteFileReplacing(const std::string& fileName, std::string_view data);
// Why what stands under the name is no file to replace (a named pipe, a
// device such as NUL or CON), or empty; told by its status alone, as the C
// runtime reads it, without opening it.
std::string WhyNotReplaceable(const std::string& fileName);

} // namespace Vcl
