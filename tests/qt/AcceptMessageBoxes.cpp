// Stands in for the user in front of the program: every message box it puts
// up is copied to standard error and then dismissed, as pressing OK would.
// Without this nobody on the offscreen platform ever closes the box.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void AcceptMessageBoxes()
{
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            std::fprintf(stderr, "message box [%s] %s\n", qUtf8Printable(box->windowTitle()),
                         qUtf8Printable(box->text()));
            std::fflush(stderr);
            box->accept();
        }
    });
    watch->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(AcceptMessageBoxes)
