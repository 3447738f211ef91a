#include "vcl/qt/surface/CanvasWindow.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>

#include <utility>

namespace Vcl {

QAccessibleInterface* CanvasAccessibleFactory(const QString&, QObject* object)
{
    if (auto* canvas = dynamic_cast<TCanvasWindow*>(object))
        return new QAccessibleWidget(canvas, QAccessible::Canvas);
    return nullptr;
}

TCanvasWindow::TCanvasWindow(QWidget& form, TShowArea show) : QWidget(&form), Form_(form), Show_(std::move(show))
{
    // The controls stay Qt's, drawn on the form's own window, which shows
    // through the holes; by default Qt would give every sibling of a native
    // window a native window of its own.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // What it shows is a picture the program drew; its role already says canvas.
    setAccessibleName(QStringLiteral("Picture"));
    StayLast();
    Form_.installEventFilter(this);
    for (QObject* child : Form_.children())
        if (child != this && child->isWidgetType())
            child->installEventFilter(this);
    Fit();
}

void TCanvasWindow::Retire()
{
    Retired_ = true;
    hide();
    deleteLater();
}

void TCanvasWindow::paintEvent(QPaintEvent* event)
{
    if (!Retired_)
        Show_(event->region());
}

// The canvas covers the client area but for the controls, wherever they go.
bool TCanvasWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == &Form_) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child != this && child->isWidgetType()) {
                child->installEventFilter(this);
                StayLast();
            }
            Fit();
        }
        break;
    case QEvent::ChildRemoved:
        if (watched == &Form_)
            Fit();
        break;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched != &Form_ || event->type() == QEvent::Resize)
            Fit();
        break;
    default: break;
    }
    return false;
}

// Assistive technology finds what is at a point by asking the form's children
// in their order, and takes the first whose rectangle holds it; the canvas
// covers the whole client area, so it must come after every control, or it
// would answer for them. On screen the order changes nothing: the server shows
// a native window over the form's own, which the controls are drawn on, and
// the mask cuts them out of it either way; Qt's hit test for the mouse honours
// the mask too.
void TCanvasWindow::StayLast()
{
    const QObjectList& siblings = Form_.children();
    if (!siblings.isEmpty() && siblings.constLast() != this)
        raise();
}

// A mask that leaves nothing would be read as no mask at all, covering the
// controls, so then the canvas is hidden instead and Qt paints the form.
void TCanvasWindow::Fit()
{
    if (Retired_)
        return;
    Controls_ = QRegion();
    for (QObject* child : Form_.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != this && !widget->isWindow() && widget->isVisibleTo(&Form_))
            Controls_ += widget->geometry();
    }
    const QRect client = Form_.rect();
    if (geometry() != client)
        setGeometry(client);
    const QRegion shown = QRegion(client) - Controls_;
    if (shown.isEmpty()) {
        if (isVisibleTo(&Form_))
            hide();
        return;
    }
    if (shown != mask())
        setMask(shown);
    if (!isVisibleTo(&Form_))
        show();
}

} // namespace Vcl
