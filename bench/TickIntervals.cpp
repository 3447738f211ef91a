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

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double ParseSeconds(int argc, char** argv)
{
    if (argc < 2)
        return 10.0;
    char* end = nullptr;
    const double seconds = std::strtod(argv[1], &end);
    if (argc > 2 || end == argv[1] || *end != '\0' || !(seconds > 0 && seconds <= 3600)) {
        std::fprintf(stderr, "usage: %s [seconds]   (more than 0, at most 3600)\n", argv[0]);
        std::exit(2);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = ParseSeconds(argc, argv);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::vector<TClock::time_point> ticks;
    ticks.reserve(static_cast<std::size_t>(seconds * 1000 / 30) + 64);
    try {
        Vcl::Application->Initialize();
        Vcl::Application->CreateForm(Form1);
        const Vcl::TNotifyEvent bound = Form1->Timer1->OnTimer();
        Form1->Timer1->SetOnTimer([&ticks, bound](Vcl::TObject* sender) {
            ticks.push_back(TClock::now());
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

    if (ticks.size() < 2) {
        std::fprintf(stderr, "upcbars_tick_intervals: only %zu ticks in %g s\n", ticks.size(), seconds);
        return 1;
    }
    std::vector<double> intervals;
    for (std::size_t i = 1; i < ticks.size(); ++i)
        intervals.push_back(std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
    const double mean = std::accumulate(intervals.begin(), intervals.end(), 0.0) / static_cast<double>(intervals.size());
    std::sort(intervals.begin(), intervals.end());
    // Nearest rank: the smallest interval that at least 95 % of them do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(intervals.size())));
    std::printf("ticks %zu\nmean %.3f\np95 %.3f\nmax %.3f\n", ticks.size(), mean, intervals[rank - 1],
                intervals.back());
    return 0;
}
