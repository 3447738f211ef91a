#pragma once
// Telling a file that a picture may replace from a named pipe, a device or a
// socket under the same name, through the standard library's file system.

#include <string>

namespace Vcl {

// A picture replaces a file, or takes a new name; a named pipe, a device or a
// socket under that name is left alone: why, or empty. For the platform
// parts whose file system the standard library's reaches without bringing
// in its locale machinery (the Qt one); the Windows one asks the system.
std::string SpecialFileReason(const std::string& fileName);

} // namespace Vcl
