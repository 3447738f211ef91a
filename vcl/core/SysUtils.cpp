/*
 * Reduces whatever exception is being handled to an Exception, and cuts file names down to their
 * folder.
 */
#include "vcl/core/SysUtils.h"

#include <exception>

namespace Vcl {

Exception CurrentException()
{
    try {
        // Rethrowing lets the handlers sort the exception by type; with none being handled, this
        // ends in std::terminate.
        throw;
    } catch (const Exception& exception) {
        return exception;
    } catch (const std::exception& exception) {
        return Exception(exception.what());
    } catch (...) {
        return Exception("");
    }
}

std::string ExtractFileDir(const std::string& fileName)
{
    const std::size_t separator = fileName.find_last_of("/\\");
    if (separator == std::string::npos)
        return {};
    const std::string folder = fileName.substr(0, separator);
    // "C:\bars.png" leaves "C:", which counts as a root.
    const bool root = folder.empty() || (folder.size() == 2 && folder[1] == ':');
    return root ? fileName.substr(0, separator + 1) : folder;
}

} // namespace Vcl
