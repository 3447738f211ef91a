#include "vcl/qt/ButtonWidget.h"

#include <QKeyEvent>

namespace Vcl {

namespace {

// With Shift or Ctrl held, Enter is some other command's key, as Space is.
bool IsEnter(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The same key stroke as Space, so that the button's own Space handling,
// auto-repeat included, decides what it does.
QKeyEvent AsSpace(const QKeyEvent& event)
{
    return QKeyEvent(event.type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), event.isAutoRepeat(),
                     static_cast<quint16>(event.count()));
}

} // namespace

void TButtonWidget::keyPressEvent(QKeyEvent* event)
{
    if (!IsEnter(*event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    QKeyEvent space = AsSpace(*event);
    QPushButton::keyPressEvent(&space);
    event->setAccepted(space.isAccepted());
}

void TButtonWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (!IsEnter(*event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    QKeyEvent space = AsSpace(*event);
    QPushButton::keyReleaseEvent(&space);
    event->setAccepted(space.isAccepted());
}

} // namespace Vcl
