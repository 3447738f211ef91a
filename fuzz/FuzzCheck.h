#pragma once
// What every fuzz target does when a rule is broken: say which rule, then
// abort so that libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

inline void Check(bool holds, const char* rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "rule broken: %s\n", rule);
    std::abort();
}

} // namespace Fuzz
