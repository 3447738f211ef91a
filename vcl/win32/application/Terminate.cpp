// What std::terminate does in a Windows program: says what the exception
// that ended it said, then aborts. The C++ runtime's own handler would do the
// same with the exception's type name demangled, and its demangler and the
// printf it uses are some 70 KiB of code that Wine reads into every running
// program's memory; the linker is told to use this one instead
// (vcl/win32/CMakeLists.txt).

#include <cstdio>
#include <cstdlib>
#include <exception>

extern "C" [[noreturn]] void VclWin32Terminate() noexcept
{
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        std::fputs("terminate called without an active exception\n", stderr);
        std::abort();
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& exception) {
        std::fputs("terminate called after throwing an exception: ", stderr);
        std::fputs(exception.what(), stderr);
        std::fputs("\n", stderr);
    } catch (...) {
        std::fputs("terminate called after throwing an exception of no standard type\n", stderr);
    }
    std::abort();
}
