#pragma once
// The draw / fill pair (DrawPairBodies.h) timed where there is no benchmark
// library (the Windows and browser builds): the two sides interleaved, each
// repetition timing a sample of one then a sample of the other, the side
// that goes first alternating, so that the machine's speed and load reach
// both alike. Each sample runs the body as many times as take about
// `SampleSeconds`, so that a coarse clock (a browser's) still counts it well.
//
// Prints "name value" lines: the median nanoseconds a draw and a fill, the
// median of the repetitions' ratios draw / fill and their smallest and
// largest.

#include "bench/DrawPairBodies.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace Bench {

struct TDrawPairFigures {
    double DrawNs = 0; // medians
    double FillNs = 0;
    double Ratio = 0; // median of the per-repetition ratios
    double RatioMin = 0;
    double RatioMax = 0;
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Nanoseconds a call of `body` over `count` calls.
template <typename TBody>
double TimeEach(long count, TBody&& body)
{
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i)
        body();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(count);
}

// `between` runs after every sample, untimed (a window's messages).
template <typename TSurface, typename TBetween>
TDrawPairFigures TimeDrawPair(TSurface& surface, int repetitions, double sampleSeconds, TBetween&& between)
{
    const std::string pattern = Pattern12();
    const Vcl::TRect frame = Frame12();
    const auto draw = [&] { DrawPattern12Once(surface, pattern); };
    const auto fill = [&] { PlainFillOnce(surface, frame); };

    // Warm up (a browser's engine compiles the code again, optimised, once
    // it has run a while), then find how many calls of the slower side fill
    // a sample.
    const auto warmUp = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - warmUp < std::chrono::milliseconds(500)) {
        TimeEach(64, draw);
        TimeEach(64, fill);
        between();
    }
    long count = 16;
    for (;;) {
        const double each = std::max(TimeEach(count, draw), TimeEach(count, fill));
        between();
        if (each * static_cast<double>(count) >= sampleSeconds * 1e9 / 4 || count >= (1L << 26))
            break;
        count *= 2;
    }
    const double each = std::max(TimeEach(count, draw), TimeEach(count, fill));
    between();
    count = std::max(1L, static_cast<long>(sampleSeconds * 1e9 / std::max(each, 1.0)));

    std::vector<double> draws, fills, ratios;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        double drawNs = 0, fillNs = 0;
        if (repetition % 2 == 0) {
            drawNs = TimeEach(count, draw);
            between();
            fillNs = TimeEach(count, fill);
        } else {
            fillNs = TimeEach(count, fill);
            between();
            drawNs = TimeEach(count, draw);
        }
        between();
        draws.push_back(drawNs);
        fills.push_back(fillNs);
        ratios.push_back(drawNs / fillNs);
    }
    TDrawPairFigures figures;
    figures.DrawNs = Median(draws);
    figures.FillNs = Median(fills);
    figures.Ratio = Median(ratios);
    figures.RatioMin = *std::min_element(ratios.begin(), ratios.end());
    figures.RatioMax = *std::max_element(ratios.begin(), ratios.end());
    return figures;
}

inline std::string FiguresText(const TDrawPairFigures& figures, int repetitions)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "repetitions %d\ndraw_ns_median %.1f\nfill_ns_median %.1f\nratio_median %.4f\n"
                  "ratio_min %.4f\nratio_max %.4f\n",
                  repetitions, figures.DrawNs, figures.FillNs, figures.Ratio, figures.RatioMin, figures.RatioMax);
    return text;
}

} // namespace Bench
