#pragma once
// The program's event loop: it runs until the main window is closed, by the
// user, by another X client destroying it, or by the session asking the
// program to end (SIGTERM closes the window as its close button does).

class QWidget;

namespace Vcl {

void RunUntilClosed(QWidget& mainWindow);

} // namespace Vcl
