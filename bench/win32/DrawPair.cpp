// The draw / fill pair on the Windows window surface (DrawPairBodies.h): the
// real window from TFORM1, shown, its canvas drawing the twelve-digit pattern
// against one fill of the same frame on the same surface, both timed up to
// the pixels written into the surface's image. The window's messages (the
// batch shown on the window) are handled between samples, untimed.
//
//   upcbars_draw_pair.exe [repetitions [sample milliseconds]]   default 15 50
//
// Prints "name value" lines (DrawPairTiming.h).

#include "bench/DrawPairTiming.h"

#include "app/Unit1.h"
#include "vcl/components/Application.h"
#include "vcl/win32/surface/WindowSurface.h"
#include "vcl/win32/window/Peers.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>

namespace {

volatile std::uint32_t Sink;

struct TFormSurface {
    Vcl::TCanvas& Canvas() { return Form1->Canvas(); }
    Vcl::TPaintDevice& Device() { return Vcl::SurfaceOf(*Form1); }
    void Written() { Sink = static_cast<std::uint32_t>(Vcl::SurfaceOf(*Form1).Pixel(0, Barcode::BandTop).value_or(0)); }
};

void HandleMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const long repetitions = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 15;
    const long sampleMs = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 50;
    if (repetitions < 1 || repetitions > 10000 || sampleMs < 1 || sampleMs > 60000) {
        std::fprintf(stderr, "usage: upcbars_draw_pair [repetitions (1-10000) [sample milliseconds (1-60000)]]\n");
        return 2;
    }
    try {
        Vcl::Application->Initialize();
        Vcl::Application->CreateForm(Form1);
        Form1->Show();
        HandleMessages();
        TFormSurface surface;
        const Bench::TDrawPairFigures figures = Bench::TimeDrawPair(
            surface, static_cast<int>(repetitions), static_cast<double>(sampleMs) / 1000, HandleMessages);
        if (!Vcl::SurfaceOf(*Form1).Pixel(0, Barcode::BandTop)) {
            std::fprintf(stderr, "upcbars_draw_pair: the surface holds no drawing\n");
            return 1;
        }
        std::fputs(Bench::FiguresText(figures, static_cast<int>(repetitions)).c_str(), stdout);
    } catch (const Vcl::Exception& exception) {
        std::fprintf(stderr, "upcbars_draw_pair: %s\n", exception.Message().c_str());
        return 1;
    }
    return 0;
}
