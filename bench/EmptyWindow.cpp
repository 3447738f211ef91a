// The floor for the whole-program start-up and memory figures: an empty Qt
// window of the program's size, position and title, read from its layout as
// the program reads it, and nothing else.
//
//   upcbars_empty_window                 the empty window
//   upcbars_empty_window --six-widgets   the same window with the program's six
//                                        components built by hand, for telling
//                                        Qt's share of the program's cost from
//                                        the layer's
//   upcbars_empty_window --timer         the empty window with a precise 30 ms
//                                        timer that does nothing: the least a
//                                        Qt program ticking like the program's
//                                        scrolling costs

#include "bench/PlainWindow.h"
#include "bench/ProgramLayout.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    const bool sixWidgets = argc == 2 && std::strcmp(argv[1], "--six-widgets") == 0;
    const bool ticking = argc == 2 && std::strcmp(argv[1], "--timer") == 0;
    if (argc > 2 || (argc == 2 && !sixWidgets && !ticking)) {
        std::fprintf(stderr, "usage: %s [--six-widgets | --timer]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    if (sixWidgets) {
        auto window = std::make_unique<Bench::TPlainWindow>();
        window->Window.show();
        return app.exec();
    }
    const Bench::TControlLayout& form = Bench::ProgramLayout().Form;
    QWidget window;
    window.setWindowTitle(QString::fromStdString(form.Text));
    window.setGeometry(form.Left, form.Top, form.Width, form.Height);
    window.show();
    QTimer timer;
    if (ticking) {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [] {});
        timer.start(30);
    }
    return app.exec();
}
