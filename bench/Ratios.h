#pragma once
// Every goal here is a ratio between two benchmarks measured in the same run,
// so that the machine's speed and load cancel out. RunWithRatios runs the
// benchmarks as usual, then prints each pairing's ratio of median real times
// (the single run's time when there are no repetitions) and, when each
// repetition was reported, the spread of the per-repetition ratios.

#include <span>
#include <string_view>

namespace Bench {

enum class TGoal {
    AtMost, // the ratio must not exceed the goal
    AtLeast, // the ratio must reach the goal
};

// Ratio = time of Numerator / time of Denominator.
struct TPairing {
    std::string_view Numerator;
    std::string_view Denominator;
    TGoal Kind;
    double Goal;
};

// Never fails on a missed goal: figures are read, not asserted. Returns the
// process exit code (non-zero only for bad arguments).
int RunWithRatios(int argc, char** argv, std::span<const TPairing> pairings);

} // namespace Bench
