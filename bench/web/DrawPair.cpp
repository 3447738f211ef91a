// The draw / fill pair on the browser's surface (DrawPairBodies.h): the real
// page from TFORM1, shown, its canvas drawing the twelve-digit pattern against
// one fill of the same frame on the same surface, both timed up to the pixels
// written into the surface's image. What a sample drew is shown on the
// <canvas> between samples, untimed, as the page shows it after an event.
//
//   upcbars_draw_pair page, ?repetitions=R&sample=MS   default 15 and 50
//
// Puts the "name value" lines of DrawPairTiming.h into <pre id="draw-pair">
// (bench/web/measure-draw-pair reads it there) and on standard output, or
// "error <message>" when the page could not be measured.

#include "bench/DrawPairTiming.h"

#include "app/Unit1.h"
#include "vcl/components/Application.h"
#include "vcl/web/CanvasSurface.h"

#include <emscripten/val.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using emscripten::val;

volatile std::uint32_t Sink;

Vcl::Web::TCanvasSurface& Surface() { return dynamic_cast<Vcl::Web::TCanvasSurface&>(Form1->Canvas().Device()); }

struct TPageSurface {
    Vcl::TCanvas& Canvas() { return Form1->Canvas(); }
    Vcl::TPaintDevice& Device() { return Surface(); }
    void Written() { Sink = Surface().Pixel(0, Barcode::BandTop * Surface().Scale()); }
};

// A whole number from the page's query, `fallback` without one.
long QueryNumber(const std::string& query, const std::string& name, long fallback)
{
    const std::string key = name + "=";
    for (std::size_t at = query.find(key); at != std::string::npos; at = query.find(key, at + 1))
        if (at == 0 || query[at - 1] == '?' || query[at - 1] == '&')
            return std::strtol(query.c_str() + at + key.size(), nullptr, 10);
    return fallback;
}

void Report(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    val document = val::global("document");
    val pre = document.call<val>("createElement", std::string("pre"));
    pre.set("id", std::string("draw-pair"));
    pre.set("textContent", text);
    document["body"].call<void>("appendChild", pre);
}

} // namespace

int main()
{
    const std::string query = val::global("location")["search"].as<std::string>();
    const long repetitions = QueryNumber(query, "repetitions", 15);
    const long sampleMs = QueryNumber(query, "sample", 50);
    if (repetitions < 1 || repetitions > 10000 || sampleMs < 1 || sampleMs > 60000) {
        Report("error repetitions must be 1-10000 and sample 1-60000 (milliseconds)\n");
        return 2;
    }
    try {
        Vcl::Application->Initialize();
        Vcl::Application->CreateForm(Form1);
        Form1->Show();
        TPageSurface surface;
        const Bench::TDrawPairFigures figures = Bench::TimeDrawPair(
            surface, static_cast<int>(repetitions), static_cast<double>(sampleMs) / 1000, [] { Surface().Present(); });
        // The last sample filled the frame white, which the drawing's quiet zone is too.
        if (Surface().Pixel(0, Barcode::BandTop * Surface().Scale()) != Vcl::Web::PixelOf(Vcl::clWhite)) {
            Report("error the surface does not hold the frame's fill\n");
            return 1;
        }
        Report(Bench::FiguresText(figures, static_cast<int>(repetitions)));
    } catch (const Vcl::Exception& exception) {
        Report("error " + exception.Message() + "\n");
        return 1;
    }
    return 0;
}
