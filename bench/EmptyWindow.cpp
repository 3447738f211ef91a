// The floor for the whole-program start-up and memory figures: an empty Qt
// window of the program's size, position and title, and nothing else.
//
//   upcbars_empty_window                 the empty window
//   upcbars_empty_window --six-widgets   the same window with the program's six
//                                        components built by hand, for telling
//                                        Qt's share of the program's cost from
//                                        the layer's

#include "PlainWindow.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    const bool sixWidgets = argc == 2 && std::strcmp(argv[1], "--six-widgets") == 0;
    if (argc > 2 || (argc == 2 && !sixWidgets)) {
        std::fprintf(stderr, "usage: %s [--six-widgets]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    if (sixWidgets) {
        auto window = std::make_unique<Bench::TPlainWindow>();
        window->Window.show();
        return app.exec();
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setGeometry(351, 204, 1045, 644);
    window.show();
    return app.exec();
}
