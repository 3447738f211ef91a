#pragma once
// What the tick drivers print of the ticks they saw (TickIntervals.cpp, and
// win32/TickIntervals.cpp for the Windows program): "name value" lines, the
// count of ticks, then mean, p95 and max of the intervals between them in
// milliseconds. Seconds as the drivers take them on their command line, too.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace Bench {

using TTickClock = std::chrono::steady_clock;

inline double ParseTickSeconds(int argc, char** argv)
{
    if (argc < 2)
        return 10.0;
    char* end = nullptr;
    const double seconds = std::strtod(argv[1], &end);
    if (argc > 2 || end == argv[1] || *end != '\0' || !(seconds > 0 && seconds <= 3600)) {
        std::fprintf(stderr, "usage: %s [seconds]   (more than 0, at most 3600)\n", argv[0]);
        std::exit(2);
    }
    return seconds;
}

// 1 and a message on standard error when there are too few ticks to tell.
inline int PrintTickStatistics(const char* program, const std::vector<TTickClock::time_point>& ticks, double seconds)
{
    if (ticks.size() < 2) {
        std::fprintf(stderr, "%s: only %zu ticks in %g s\n", program, ticks.size(), seconds);
        return 1;
    }
    std::vector<double> intervals;
    for (std::size_t i = 1; i < ticks.size(); ++i)
        intervals.push_back(std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
    const double mean =
        std::accumulate(intervals.begin(), intervals.end(), 0.0) / static_cast<double>(intervals.size());
    std::sort(intervals.begin(), intervals.end());
    // Nearest rank: the smallest interval that at least 95 % of them do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(intervals.size())));
    std::printf("ticks %zu\nmean %.3f\np95 %.3f\nmax %.3f\n", ticks.size(), mean, intervals[rank - 1],
                intervals.back());
    return 0;
}

} // namespace Bench
