#include "vcl/core/SysUtils.h"

#include <exception>

namespace Vcl {

Exception CurrentException()
{
    try {
        throw;
    } catch (const Exception& exception) {
        return exception;
    } catch (const std::exception& exception) {
        return Exception(exception.what());
    } catch (...) {
        return Exception("");
    }
}

} // namespace Vcl
