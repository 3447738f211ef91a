/*
 * Quits the application when an X event reports the watched window destroyed; the filter sees
 * native events for as long as its owner lives.
 */
#include "vcl/qt/x11/MainWindowDestroyed.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#if VCL_X11_PRESENTER
#include <xcb/xcb.h>
#endif

namespace Vcl {

class TMainWindowDestroyed::TFilter : public QAbstractNativeEventFilter {
public:
    // winId() creates the native window if there is none yet.
    explicit TFilter(const QWidget& window) : Window_(window.winId()) {}

    bool nativeEventFilter(const QByteArray& eventType, [[maybe_unused]] void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
#if VCL_X11_PRESENTER
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent with SendEvent; with it masked off, 0x91 and 0x11 both
        // match XCB_DESTROY_NOTIFY (17).
        if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == Window_)
            QCoreApplication::quit();
#endif
        return false;
    }

private:
    WId Window_;
};

TMainWindowDestroyed::TMainWindowDestroyed(const QWidget& window) : Filter_(std::make_unique<TFilter>(window))
{
    QCoreApplication::instance()->installNativeEventFilter(Filter_.get());
}

// The application object must outlive this one: instance() is null once it is gone.
TMainWindowDestroyed::~TMainWindowDestroyed() { QCoreApplication::instance()->removeNativeEventFilter(Filter_.get()); }

} // namespace Vcl
