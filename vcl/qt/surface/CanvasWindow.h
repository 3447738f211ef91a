#pragma once
// Where a form's canvas reaches the screen on X11: a native window over the
// whole client area, beneath the controls and with their rectangles cut out
// of it, which the program draws on through the X server. Qt neither paints
// it nor keeps a copy of it: its window's backing store holds only what lies
// under the controls, instead of a second image of the whole form.
//
// Qt asks it to paint when the server has lost some of it (uncovered,
// restored, grown); it hands that area to whoever shows the canvas.

#include <QRegion>
#include <QWidget>

#include <functional>

class QAccessibleInterface;

namespace Vcl {

// To assistive technology the window is what it shows, the form's drawing,
// not an unnamed pane: the interface of a TCanvasWindow, null for any other
// object; installed with Qt's accessibility when the platform connects. It is
// the last of the form's children, so that a point on a control finds the
// control, and named "Picture": what it shows is a picture the program drew.
QAccessibleInterface* CanvasAccessibleFactory(const QString& key, QObject* object);

class TCanvasWindow : public QWidget {
public:
    using TShowArea = std::function<void(const QRegion& area)>;

    TCanvasWindow(QWidget& form, TShowArea show);

    // The form's controls, in the form's (and the canvas's) coordinates: what
    // is cut out of the canvas.
    const QRegion& Controls() const { return Controls_; }

    // Hides it for good and deletes it once control is back in the event loop
    // (it may be asked from its own paint handler).
    void Retire();

    // Nothing of Qt's paints here.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();
    void StayLast();

    QWidget& Form_;
    TShowArea Show_;
    QRegion Controls_;
    bool Retired_ = false;
};

} // namespace Vcl
