/*
 * Shows the main window and keeps Qt's event loop running until something ends it. A filter turns
 * the window's close event into a quit, and two objects that live as long as the run cover outside
 * destruction and termination signals.
 */
#include "vcl/qt/application/EventLoop.h"

#include "vcl/qt/application/TerminationRequests.h"
#include "vcl/qt/x11/MainWindowDestroyed.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace Vcl {

namespace {

// Closing the main form ends the program, whatever else is open.
class TMainFormWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void RunUntilClosed(QWidget& mainWindow)
{
    // Becomes null if the window is deleted during the loop, which the signal callback and the
    // clean-up both check for.
    QPointer<QWidget> window(&mainWindow);
    TMainFormWatcher watcher;
    window->installEventFilter(&watcher);
    window->show();
    const TMainWindowDestroyed destroyed(*window);
    const TTerminationRequests terminations([window] {
        if (window)
            window->close();
    });
    QApplication::exec();
    if (window)
        window->removeEventFilter(&watcher);
}

} // namespace Vcl
