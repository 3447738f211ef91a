#pragma once
// What a piece of code takes for granted, checked in debug builds: VCL_ASSERT
// names the broken promise in words and stops the program there, where the
// fault still shows, rather than later as wrong pixels. An optimised build
// (NDEBUG) evaluates nothing, yet still compiles the condition, so that a check
// cannot rot unseen.

#ifdef NDEBUG

#define VCL_ASSERT(condition, promise) static_cast<void>(sizeof(!(condition)))

#else

#include <cstdio>
#include <cstdlib>

namespace Vcl {

[[noreturn]] inline void BrokenPromise(const char* condition, const char* promise, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: %s (%s does not hold)\n", file, line, promise, condition);
    std::abort();
}

} // namespace Vcl

#define VCL_ASSERT(condition, promise)                                                                                 \
    ((condition) ? static_cast<void>(0) : ::Vcl::BrokenPromise(#condition, promise, __FILE__, __LINE__))

#endif
