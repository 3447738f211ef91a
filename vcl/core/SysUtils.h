#pragma once
// The component library's base exception: every error the layer raises is an
// Exception (or a subclass) carrying a message meant for the user.

#include <stdexcept>
#include <string>

namespace Vcl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Only inside a catch block: the exception being handled as the user is
// shown it. An Exception keeps its message, another standard exception gives
// its what(), anything else an empty message.
Exception CurrentException();

// The folder part of a file name, without the separator that ends it ('/'
// and '\' alike): "C:\pictures\bars.png" gives "C:\pictures". A root keeps
// its separator ("/bars.png" gives "/", "C:\bars.png" gives "C:\"); a bare
// name gives an empty string.
std::string ExtractFileDir(const std::string& fileName);

} // namespace Vcl
