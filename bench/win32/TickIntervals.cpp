// The Windows program's tick cadence, as bench/TickIntervals.cpp measures the
// Linux one: the real window from TFORM1 with its real Timer1, on the Windows
// platform part, the scrolling started as a press of "<<<<<" does, and the
// arrival of each tick noted by wrapping the handler the layout bound to
// OnTimer. The program's own behaviour is untouched: the wrapper only reads
// the clock. With no Qt here, a timer of the components' own presses the
// button once the message loop runs, and the wrapper closes the window when
// the time is up.
//
//   upcbars_tick_intervals.exe [seconds]     default 10
//
// Prints "name value" lines: ticks (count), then mean, p95 and max of the
// intervals between ticks, in milliseconds.

#include "vcl/components/Application.h"
#include "vcl/components/ExtCtrls.h"
#include "app/Unit1.h"
#include "bench/TickStatistics.h"

#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    const double seconds = Bench::ParseTickSeconds(argc, argv);
    const auto span = std::chrono::duration_cast<Bench::TTickClock::duration>(std::chrono::duration<double>(seconds));

    std::vector<Bench::TTickClock::time_point> ticks;
    ticks.reserve(static_cast<std::size_t>(seconds * 1000 / 30) + 64);
    try {
        Vcl::Application->Initialize();
        Vcl::Application->CreateForm(Form1);
        const Vcl::TNotifyEvent bound = Form1->Timer1->OnTimer();
        Form1->Timer1->SetOnTimer([&ticks, bound, span](Vcl::TObject* sender) {
            ticks.push_back(Bench::TTickClock::now());
            bound(sender);
            if (ticks.back() - ticks.front() >= span)
                Form1->Close();
        });
        // Once the window is up and the loop runs, as a user's click would be.
        // Owned by no one: the form deletes what it owns when the application ends.
        Vcl::TTimer press(nullptr);
        press.SetInterval(1);
        press.SetOnTimer([&press](Vcl::TObject*) {
            press.SetEnabled(false);
            Form1->Button2->Click();
        });
        Vcl::Application->Run();
    } catch (const Vcl::Exception& exception) {
        std::fprintf(stderr, "upcbars_tick_intervals: %s\n", exception.Message().c_str());
        return 1;
    }
    return Bench::PrintTickStatistics("upcbars_tick_intervals", ticks, seconds);
}
