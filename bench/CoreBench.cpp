// The std-only rows: encoding twelve digits against zint, and the draw through
// TCanvas onto the in-memory bitmap device against a plain fill of it.

#include "bench/DrawPair.h"
#include "bench/Ratios.h"

#include "barcode/Encoder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#ifdef UPCBARS_HAVE_ZINT
#include <zint.h>
#endif

namespace {

constexpr std::string_view Digits12 = "012345678905";

// The window's client area when no window manager takes a frame off it.
struct BitmapSurface {
    Vcl::TBitmapDevice Bitmap{1045, 644};
    Vcl::TCanvas Drawing{Bitmap};

    Vcl::TCanvas& Canvas() { return Drawing; }
    Vcl::TPaintDevice& Device() { return Bitmap; }
    void Written() { benchmark::DoNotOptimize(Bitmap.Pixels().data()); }
};

void BM_EncodeDigits12(benchmark::State& state)
{
    for (auto _ : state) {
        std::string pattern = Barcode::EncodeDigits(Digits12);
        benchmark::DoNotOptimize(pattern.data());
    }
}
BENCHMARK(BM_EncodeDigits12);

#ifdef UPCBARS_HAVE_ZINT

constexpr std::string_view EndGuard = "111";

// zint's symbol as element widths, bar first, the way our patterns read.
std::string ZintWidths(const zint_symbol& symbol)
{
    std::string widths;
    int run = 0;
    bool previous = true;
    for (int x = 0; x < symbol.width; ++x) {
        const bool bar = (symbol.encoded_data[0][x >> 3] >> (x & 7)) & 1;
        if (bar != previous && run > 0) {
            widths += static_cast<char>('0' + run);
            run = 0;
        }
        previous = bar;
        ++run;
    }
    if (run > 0)
        widths += static_cast<char>('0' + run);
    return widths;
}

// zint keeps adding rows to a symbol it has encoded before, so each encoding
// starts with ZBarcode_Clear, as reusing one symbol requires.
void BM_ZintEncodeUpcA12(benchmark::State& state)
{
    zint_symbol* symbol = ZBarcode_Create();
    if (symbol == nullptr) {
        state.SkipWithError("ZBarcode_Create failed");
        return;
    }
    symbol->symbology = BARCODE_UPCA;
    const auto* source = reinterpret_cast<const unsigned char*>(Digits12.data());
    const int length = static_cast<int>(Digits12.size());

    // Both sides must do the same work: zint's bars are ours plus the end
    // guard that our pattern leaves out.
    std::string expected = Barcode::EncodeDigits(Digits12);
    expected.append(EndGuard);
    if (ZBarcode_Encode(symbol, source, length) >= ZINT_ERROR || ZintWidths(*symbol) != expected) {
        state.SkipWithError("zint's UPC-A does not match our pattern plus its end guard");
        ZBarcode_Delete(symbol);
        return;
    }
    for (auto _ : state) {
        ZBarcode_Clear(symbol);
        benchmark::DoNotOptimize(ZBarcode_Encode(symbol, source, length));
        benchmark::ClobberMemory();
    }
    ZBarcode_Delete(symbol);
}
BENCHMARK(BM_ZintEncodeUpcA12);

#endif

using Bench::BM_DrawPattern12;
using Bench::BM_PlainFillSameArea;
BENCHMARK_TEMPLATE(BM_DrawPattern12, BitmapSurface);
BENCHMARK_TEMPLATE(BM_PlainFillSameArea, BitmapSurface);

constexpr std::array Pairings{
    Bench::TPairing{"BM_ZintEncodeUpcA12", "BM_EncodeDigits12", Bench::TGoal::AtLeast, 10.0},
    Bench::TPairing{"BM_DrawPattern12<BitmapSurface>", "BM_PlainFillSameArea<BitmapSurface>", Bench::TGoal::AtMost,
                    1.1},
};

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv, Pairings); }
