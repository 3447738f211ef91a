/*
 * Carries a control's requests over to the QWidget behind it and reports context-menu requests
 * back to the control's client. The widget is held through a QPointer, which turns null when Qt
 * deletes it along with its parent, so the setters fetch it afresh and do nothing once it is gone.
 */
#include "vcl/qt/WidgetPeer.h"

#include "vcl/components/Controls.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/QtBridge.h"

#include <QContextMenuEvent>

namespace Vcl {

TWidgetHolder::TWidgetHolder(QWidget* widget, TControlClient& client) : Widget_(widget), Client_(client)
{
    widget->installEventFilter(this);
}

// If the parent's widget already took this one along, the pointer is null and the delete does
// nothing.
TWidgetHolder::~TWidgetHolder() { delete Widget_.data(); }

// A reference cast: a peer that is not a TQtPeer throws std::bad_cast instead of giving null.
QWidget* WidgetOf(const TControlPeer& peer) { return dynamic_cast<const TQtPeer&>(peer).Widget(); }

QWidget* WidgetOf(const TControl& control) { return WidgetOf(control.Peer()); }

void TWidgetHolder::SetParent(TControlPeer* parent)
{
    // Qt hides a widget when its parent is set, so Show has to come afterwards.
    if (QWidget* widget = Widget())
        widget->setParent(parent ? WidgetOf(*parent) : nullptr);
}

void TWidgetHolder::Show()
{
    if (QWidget* widget = Widget())
        widget->show();
}

void TWidgetHolder::SetBounds(const TRect& bounds)
{
    if (QWidget* widget = Widget())
        widget->setGeometry(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

void TWidgetHolder::SetFont(const TFont* font)
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    if (font)
        ApplyFont(*widget, *font);
    else
        InheritFont(*widget);
}

void TWidgetHolder::SetTabOrder(std::span<TControlPeer* const> children)
{
    // Qt orders widgets in pairs, so the chain is built front to back: for A, B, C first A to B,
    // then B to C.
    for (std::size_t i = 1; i < children.size(); ++i) {
        QWidget* before = WidgetOf(*children[i - 1]);
        QWidget* after = WidgetOf(*children[i]);
        if (before && after)
            QWidget::setTabOrder(before, after);
    }
}

void TWidgetHolder::SetAccessibleName(std::string_view name)
{
    if (QWidget* widget = Widget())
        widget->setAccessibleName(ToQString(name));
}

void TWidgetHolder::SetAccessibleDescription(std::string_view description)
{
    if (QWidget* widget = Widget())
        widget->setAccessibleDescription(ToQString(description));
}

// A request the control serves goes no further; one it leaves goes on to the
// widget (a field's own menu) and from there, as Qt passes context menus, to
// the widgets around it.
bool TWidgetHolder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && watched == Widget()) {
        // The client gets screen coordinates, not the widget's own.
        const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
        if (Client_.PopupRequested(TPoint{at.x(), at.y()})) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Vcl
