// The rows that need the real window, on Qt's offscreen platform: a draw onto
// the window's surface against one fill of it, one scroll tick with the repaint
// it asks for against the draw alone, creating the window from TFORM1
// against building the same six widgets by hand in plain Qt, and reading the
// layout alone.

#include "bench/DrawPair.h"
#include "vcl/qt/Peers.h"
#include "bench/PlainWindow.h"
#include "bench/Ratios.h"

#include "vcl/components/Application.h"
#include "vcl/core/FormText.h"
#include "barcode/Scrolling.h"
#include "app/Unit1.h"
#include "vcl/qt/surface/WindowSurface.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QResource>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

struct WindowSurface {
    Vcl::TCanvas& Canvas() { return Form1->Canvas(); }
    Vcl::TPaintDevice& Device() { return Vcl::SurfaceOf(*Form1); }
    // In the program each draw is a batch of its own, whose last run of bars
    // the output learns of as the event loop turns; here no event comes
    // between draws, so the run is ended with each, as a tick ends it.
    void Written()
    {
        Vcl::TWindowSurface& surface = Vcl::SurfaceOf(*Form1);
        surface.EndRun();
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
};

using Bench::BM_DrawPattern12;
using Bench::BM_PlainFillSameArea;
BENCHMARK_TEMPLATE(BM_DrawPattern12, WindowSurface);
BENCHMARK_TEMPLATE(BM_PlainFillSameArea, WindowSurface);

// What the window repaints, seen from its paint events.
class TRepaintWatch : public QObject {
public:
    explicit TRepaintWatch(QWidget& window) : Window_(window) { Window_.installEventFilter(this); }
    ~TRepaintWatch() override { Window_.removeEventFilter(this); }

    long long Paints = 0;
    long long LargestArea = 0; // pixels of the largest region repainted at once
    QRect LargestBounds;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &Window_ && event->type() == QEvent::Paint) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            long long area = 0;
            for (const QRect& rect : region)
                area += static_cast<long long>(rect.width()) * rect.height();
            ++Paints;
            if (area > LargestArea) {
                LargestArea = area;
                LargestBounds = region.boundingRect();
            }
        }
        return false;
    }

private:
    QWidget& Window_;
};

struct TRepaintFigures {
    long long Ticks = 0;
    long long Paints = 0;
    long long LargestArea = 0;
    QRect LargestBounds;
} RepaintFigures;

// Lets the window catch up with everything asked of it so far.
void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A tick as the timer delivers it: the step and the draw, then the event loop
// until the repaint they asked for is done.
void BM_ScrollTick(benchmark::State& state)
{
    Form1->Edit1->SetText(Bench::Pattern12());
    Barcode::StartX = Barcode::ScrollStartX;
    Settle();
    TRepaintWatch watch(*Vcl::WidgetOf(*Form1));
    // Keeps the whole frame inside the window, so that every tick draws and
    // repaints as much as the first ticks of a run do.
    constexpr std::int32_t LowestStart = 100;
    for (auto _ : state) {
        if (Barcode::StartX <= LowestStart)
            Barcode::StartX = Barcode::ScrollStartX;
        Form1->Timer1->Timer();
        QCoreApplication::processEvents();
    }
    RepaintFigures.Ticks += state.iterations();
    RepaintFigures.Paints += watch.Paints;
    if (watch.LargestArea > RepaintFigures.LargestArea) {
        RepaintFigures.LargestArea = watch.LargestArea;
        RepaintFigures.LargestBounds = watch.LargestBounds;
    }
    state.counters["paints_per_tick"] =
        benchmark::Counter(static_cast<double>(watch.Paints) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScrollTick);

// The floor of the tick row is the draw alone on the same surface, measured
// here once more so that the pair shares one place in the run.
BENCHMARK_TEMPLATE(BM_DrawPattern12, WindowSurface)->Name("BM_DrawAloneForTick");

// Creating the window as the program does, then destroying it again. It is
// never the main form: Form1 already is.
void BM_CreateFormFromResource(benchmark::State& state)
{
    for (auto _ : state) {
        TForm1* form = nullptr;
        Vcl::Application->CreateForm(form);
        benchmark::DoNotOptimize(form);
        delete form;
    }
}
BENCHMARK(BM_CreateFormFromResource);

// The reader's share of that creation: the program's own layout, already
// unpacked from TFORM1, turned into its tree, which is then destroyed.
void BM_ParseFormText(benchmark::State& state)
{
    const QByteArray layout = QResource(QStringLiteral(":/TFORM1")).uncompressedData();
    if (layout.isEmpty()) {
        state.SkipWithError("the program carries no layout TFORM1");
        return;
    }
    const std::string_view text(layout.constData(), static_cast<std::size_t>(layout.size()));
    for (auto _ : state) {
        Vcl::TFormObject tree = Vcl::ParseFormText(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * layout.size());
}
BENCHMARK(BM_ParseFormText);

void BM_CreatePlainQtWidgets(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<Bench::TPlainWindow>();
        benchmark::DoNotOptimize(window.get());
    }
}
BENCHMARK(BM_CreatePlainQtWidgets);

constexpr std::array Pairings{
    Bench::TPairing{"BM_DrawPattern12<WindowSurface>", "BM_PlainFillSameArea<WindowSurface>", Bench::TGoal::AtMost,
                    1.1},
    Bench::TPairing{"BM_ScrollTick", "BM_DrawAloneForTick", Bench::TGoal::AtMost, 3.0},
    Bench::TPairing{"BM_CreateFormFromResource", "BM_CreatePlainQtWidgets", Bench::TGoal::AtMost, 1.2},
};

// A tick's frame is the new drawing; the column right of it keeps the
// previous frame's last element and may be repainted with it.
void ReportRepaints()
{
    if (RepaintFigures.Ticks == 0)
        return;
    const long long allowed =
        static_cast<long long>(Bench::FrameWidth(Bench::Pattern12()) + 1) * (Barcode::BandBottom - Barcode::BandTop);
    const QRect& bounds = RepaintFigures.LargestBounds;
    std::printf("\nrepaint per tick: %.3f paints, largest %lld px (%dx%d at %d,%d); "
                "frame plus one column %lld px: %s\n",
                static_cast<double>(RepaintFigures.Paints) / static_cast<double>(RepaintFigures.Ticks),
                RepaintFigures.LargestArea, bounds.width(), bounds.height(), bounds.x(), bounds.y(), allowed,
                RepaintFigures.LargestArea <= allowed ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    // The figures are the layer's and the program's own, not a display
    // server's: measured on the offscreen platform unless told otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Vcl::Application->Initialize();
    Vcl::Application->CreateForm(Form1);
    Form1->Show();
    Settle();
    const int result = Bench::RunWithRatios(argc, argv, Pairings);
    ReportRepaints();
    Vcl::Application->Shutdown();
    return result;
}
