/*
 * Each row builds its surface and input before the timed loop, so an iteration holds one draw or
 * fill.
 */
#pragma once
// The draw / fill pair (DrawPairBodies.h) as Google Benchmark rows.

#include "bench/DrawPairBodies.h"

#include <benchmark/benchmark.h>

#include <string>

namespace Bench {

template <typename TSurface>
void BM_DrawPattern12(benchmark::State& state)
{
    TSurface surface;
    const std::string pattern = Pattern12();
    for (auto _ : state) {
        DrawPattern12Once(surface, pattern);
        // Keeps the compiler from dropping pixel writes that the next iteration overwrites.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

template <typename TSurface>
void BM_PlainFillSameArea(benchmark::State& state)
{
    TSurface surface;
    // 408 by 200 pixels: 40 of quiet zone plus 92 modules of 4.
    const Vcl::TRect frame = Frame12();
    for (auto _ : state) {
        PlainFillOnce(surface, frame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace Bench
