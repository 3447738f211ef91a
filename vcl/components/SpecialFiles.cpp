#include "vcl/components/SpecialFiles.h"

#include <filesystem>
#include <system_error>

namespace Vcl {

// Written beside such a name and renamed over it, the picture would take the
// place of the pipe or, through a symbolic link, of /dev/null, and anything
// that opened such a file to write or to look into it could wait on it for
// good: so it is told by its status alone, without opening it (a link is
// followed to what it names). A folder is left
// to the platform part, which refuses it in its own words; so is a name whose
// status cannot be read.
std::string SpecialFileReason(const std::string& fileName)
{
    // The names come as UTF-8 on every platform.
    const std::filesystem::path path(std::u8string(fileName.begin(), fileName.end()));
    std::error_code error;
    switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::fifo:
        return "it is a named pipe, not a file";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "it is a device, not a file";
    case std::filesystem::file_type::socket:
        return "it is a socket, not a file";
    case std::filesystem::file_type::unknown:
        return "it is not a regular file";
    default:
        return {};
    }
}

} // namespace Vcl
