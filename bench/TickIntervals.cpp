// Runs the real window from TFORM1 with its real Timer1, on whatever platform
// Qt is given, starts the scrolling as a press of "<<<<<" does, and notes when
// each tick arrives by wrapping the handler the layout bound to OnTimer. The
// program's own behaviour is untouched: the wrapper only reads the clock.
//
//   upcbars_tick_intervals [seconds]     default 10
//
// Prints "name value" lines: ticks (count), then mean, p95 and max of the
// intervals between ticks, in milliseconds.

#include "vcl/components/Application.h"
#include "app/Unit1.h"
#include "bench/TickStatistics.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const double seconds = Bench::ParseTickSeconds(argc, argv);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::vector<Bench::TTickClock::time_point> ticks;
    ticks.reserve(static_cast<std::size_t>(seconds * 1000 / 30) + 64);
    try {
        Vcl::Application->Initialize();
        Vcl::Application->CreateForm(Form1);
        const Vcl::TNotifyEvent bound = Form1->Timer1->OnTimer();
        Form1->Timer1->SetOnTimer([&ticks, bound](Vcl::TObject* sender) {
            ticks.push_back(Bench::TTickClock::now());
            bound(sender);
        });
        // Once the window is up and the loop runs, as a user's click would be.
        QTimer::singleShot(0, [seconds] {
            Form1->Button2->Click();
            QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, [] { Form1->Close(); });
        });
        Vcl::Application->Run();
    } catch (const Vcl::Exception& exception) {
        std::fprintf(stderr, "upcbars_tick_intervals: %s\n", exception.Message().c_str());
        return 1;
    }

    return Bench::PrintTickStatistics("upcbars_tick_intervals", ticks, seconds);
}
