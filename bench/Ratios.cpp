#include "Ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace Bench {

namespace {

// Shows the runs as the console reporter does and keeps each benchmark's
// median (or only) real time, in seconds.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that saved figures stay plain text.
    TRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                Seconds[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    std::map<std::string, double> Seconds;
};

const char* GoalText(TGoal kind) { return kind == TGoal::AtMost ? "<=" : ">="; }

} // namespace

int RunWithRatios(int argc, char** argv, std::span<const TPairing> pairings)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-66s %9s %9s\n", "ratio of median real times", "measured", "goal");
    for (const TPairing& pairing : pairings) {
        const std::string label =
            std::string(pairing.Numerator) + " / " + std::string(pairing.Denominator);
        const auto numerator = reporter.Seconds.find(std::string(pairing.Numerator));
        const auto denominator = reporter.Seconds.find(std::string(pairing.Denominator));
        if (numerator == reporter.Seconds.end() || denominator == reporter.Seconds.end() ||
            denominator->second <= 0) {
            std::printf("%-66s %9s %6s %.2f\n", label.c_str(), "not run", GoalText(pairing.Kind),
                        pairing.Goal);
            continue;
        }
        const double ratio = numerator->second / denominator->second;
        const bool met = pairing.Kind == TGoal::AtMost ? ratio <= pairing.Goal : ratio >= pairing.Goal;
        std::printf("%-66s %9.3f %6s %.2f  %s\n", label.c_str(), ratio, GoalText(pairing.Kind),
                    pairing.Goal, met ? "met" : "MISSED");
    }
    return 0;
}

} // namespace Bench
