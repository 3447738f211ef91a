/*
 * Runs the registered benchmarks through a console reporter that also records their times, then
 * prints one table row per pairing. ReportRuns fills two maps keyed by run name while the
 * benchmarks run, and RunWithRatios reads them afterwards, so a pairing's names must match the run
 * names exactly. Seconds supplies the ratio and Repetitions the spread beside it.
 */
#include "bench/Ratios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace Bench {

namespace {

// Shows the runs as the console reporter does and keeps each benchmark's
// median (or only) real time, in seconds, and the time of each repetition.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that saved figures stay plain text.
    TRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed run gives no time to compare; a benchmark left without an entry in Seconds
            // makes its pairing print as not run.
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            // The adjusted time is per iteration in the run's own unit, so 1500 ns is divided by
            // 1e9 to give 0.0000015 s. Without this, benchmarks reporting in different units could
            // not be divided by each other.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (median || single)
                Seconds[run.run_name.str()] = seconds;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1) {
                std::vector<double>& each = Repetitions[run.run_name.str()];
                // Sized for all repetitions at the first one seen and unchanged by later ones.
                // Storing by index keeps the n-th entries of two benchmarks paired in whatever
                // order they ran.
                each.resize(static_cast<std::size_t>(run.repetitions));
                if (run.repetition_index >= 0 && run.repetition_index < run.repetitions)
                    each[static_cast<std::size_t>(run.repetition_index)] = seconds;
            }
        }
    }

    std::map<std::string, double> Seconds;
    std::map<std::string, std::vector<double>> Repetitions;
};

const char* GoalText(TGoal kind) { return kind == TGoal::AtMost ? "<=" : ">="; }

// The smallest and largest ratio of the n-th repetitions of the two, when
// both ran repeatedly: with random interleaving each pair ran at about the
// same time, so their ratio shows how far the machine's noise reaches.
std::string Spread(const std::vector<double>* numerator, const std::vector<double>* denominator)
{
    if (!numerator || !denominator || numerator->size() != denominator->size() || numerator->empty())
        return "";
    double least = 0, most = 0;
    for (std::size_t i = 0; i < numerator->size(); ++i) {
        // One unusable denominator drops the whole range, leaving the spread column blank.
        if ((*denominator)[i] <= 0)
            return "";
        const double ratio = (*numerator)[i] / (*denominator)[i];
        // The first ratio seeds both ends, since the initial 0 would otherwise remain the minimum.
        // Times 2 and 3 over 2 and 2 give [1.000, 1.500].
        least = i == 0 ? ratio : std::min(least, ratio);
        most = i == 0 ? ratio : std::max(most, ratio);
    }
    char text[48];
    std::snprintf(text, sizeof text, "[%.3f, %.3f]", least, most);
    return text;
}

// Null for a benchmark that did not repeat, which Spread accepts. The pointer is into the map and
// lasts only as long as the reporter.
const std::vector<double>* Find(const std::map<std::string, std::vector<double>>& runs, std::string_view name)
{
    const auto found = runs.find(std::string(name));
    return found == runs.end() ? nullptr : &found->second;
}

} // namespace

int RunWithRatios(int argc, char** argv, std::span<const TPairing> pairings)
{
    // Removes the flags the library knows from argv, so whatever is left for the next check is an
    // unknown argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-66s %9s %9s %18s\n", "ratio of median real times", "measured", "goal", "spread");
    for (const TPairing& pairing : pairings) {
        const std::string label = std::string(pairing.Numerator) + " / " + std::string(pairing.Denominator);
        const auto numerator = reporter.Seconds.find(std::string(pairing.Numerator));
        const auto denominator = reporter.Seconds.find(std::string(pairing.Denominator));
        if (numerator == reporter.Seconds.end() || denominator == reporter.Seconds.end() || denominator->second <= 0) {
            std::printf("%-66s %9s %6s %.2f\n", label.c_str(), "not run", GoalText(pairing.Kind), pairing.Goal);
            continue;
        }
        const double ratio = numerator->second / denominator->second;
        // A ratio equal to the goal meets it either way. With 3 s over 2 s the ratio is 1.5, which
        // misses an AtMost goal of 1.1 but meets an AtLeast goal of 1.1.
        const bool met = pairing.Kind == TGoal::AtMost ? ratio <= pairing.Goal : ratio >= pairing.Goal;
        // The string Spread returns lives until the whole printf call ends, so its c_str() can be
        // passed directly.
        std::printf(
            "%-66s %9.3f %6s %.2f  %-6s %s\n", label.c_str(), ratio, GoalText(pairing.Kind), pairing.Goal,
            met ? "met" : "MISSED",
            Spread(Find(reporter.Repetitions, pairing.Numerator), Find(reporter.Repetitions, pairing.Denominator))
                .c_str());
    }
    return 0;
}

} // namespace Bench
