#pragma once
// Another X client may destroy the main form's window (a task killer, or
// xdotool windowclose); Qt does not notice and would go on without a window.
// While one of these lives, that ends the event loop as closing the window
// does. Without X11 support built in, it does nothing.

#include <memory>

class QWidget;

namespace Vcl {

class TMainWindowDestroyed {
public:
    explicit TMainWindowDestroyed(const QWidget& window);
    ~TMainWindowDestroyed();
    TMainWindowDestroyed(const TMainWindowDestroyed&) = delete;
    TMainWindowDestroyed& operator=(const TMainWindowDestroyed&) = delete;

private:
    class TFilter;
    std::unique_ptr<TFilter> Filter_;
};

} // namespace Vcl
