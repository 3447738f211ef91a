/*
 * Makes one services object on first use and returns it thereafter.
 */
#include "vcl/components/Platform.h"

namespace Vcl {

TSystemServices& TPlatform::Services()
{
    static TSystemServices services;
    return services;
}

} // namespace Vcl
