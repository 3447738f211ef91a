#include "vcl/components/Forms.h"
#include "vcl/components/ScreenFit.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/QtBridge.h"
#include "vcl/qt/WidgetPeer.h"
#include "vcl/qt/surface/WindowSurface.h"
#include "vcl/qt/x11/X11Output.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace Vcl {

namespace {

class TFormWindow : public QWidget {
public:
    TFormWindow(std::function<void(QPainter&, const QRegion&)> paint, std::function<void()> framed)
        : Paint_(std::move(paint)), Framed_(std::move(framed))
    {
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The region, not its bounding rectangle: only that needs painting.
        QPainter painter(this);
        Paint_(painter, event->region());
    }

    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize: Framed_(); break;
        default: break;
        }
        return handled;
    }

    // Shift+F10 is the other key that asks for a context menu. Reaching the
    // form, no control took it, so it goes where the Menu key would: to the
    // control with the focus, at the centre of its caret box as Qt places a
    // menu asked for from the keyboard (a field's caret, a button's middle),
    // and from there up to a menu that is set.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_F10 || event->modifiers() != Qt::ShiftModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        QWidget* target = focusWidget() ? focusWidget() : this;
        const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at), event->modifiers());
        QApplication::sendEvent(target, &request);
    }

private:
    std::function<void(QPainter&, const QRegion&)> Paint_;
    std::function<void()> Framed_;
};

void ShowWindowColor(QWidget& window, TColor color)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ToQColor(color, QApplication::palette()));
    window.setPalette(palette);
}

// Straight through the X server where Qt shows its windows through one.
std::unique_ptr<TSurfaceOutput> MakeOutput(TWindowSurface& surface)
{
    if (TX11Output::RunsHere())
        return std::make_unique<TX11Output>(surface);
    return nullptr;
}

class TFormPeerImpl final : public TWidgetPeer<TFormPeer> {
public:
    explicit TFormPeerImpl(TControlClient& control)
        : TWidgetPeer(
              new TFormWindow([this](QPainter& painter, const QRegion& area) { Surface_->Paint(painter, area); },
                              [this] { FitFrame(); }),
              control),
          Surface_(std::make_unique<TWindowSurface>(*Widget(), &MakeOutput))
    {
    }

    // Before a window manager has framed the window its frame is unknown
    // (none at all without a window manager), so the client area starts at
    // the outer size and shrinks by the frame once, when the frame is first
    // reported.
    void SetBounds(const TRect& bounds) override
    {
        Outer_ = bounds;
        ApplyBounds();
    }

    void SetCaption(std::string_view caption) override { Widget()->setWindowTitle(ToQString(caption)); }
    void SetColor(TColor color) override { ShowWindowColor(*Widget(), color); }
    void Show() override { Widget()->show(); }
    void Close() override { Widget()->close(); }
    bool Visible() const override { return Widget()->isVisible(); }
    TPaintDevice& Canvas() override { return *Surface_; }
    int CanvasScale() const override { return Surface_->Scale(); }

    TWindowSurface& Surface() { return *Surface_; }

private:
    // The outer rectangle goes where the layout puts it, or, where that runs
    // off the screen's area for windows, inside it (in Qt's coordinates, so
    // at the scale factor's size).
    void ApplyBounds()
    {
        QWidget& window = *Widget();
        const QSize frame = window.frameGeometry().size() - window.size();
        const TRect outer = KeptOnScreen(Outer_, AvailableArea());
        window.move(outer.Left, outer.Top);
        window.resize(std::max(0, outer.Width() - frame.width()), std::max(0, outer.Height() - frame.height()));
    }

    // Of the screen the designed rectangle starts on, or the primary one.
    TRect AvailableArea() const
    {
        const QScreen* screen = QGuiApplication::screenAt(QPoint(Outer_.Left, Outer_.Top));
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return {};
        const QRect area = screen->availableGeometry();
        return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    }

    void FitFrame()
    {
        if (FrameFitted_ || !Surface_)
            return;
        QWidget& window = *Widget();
        if (window.frameGeometry().size() == window.size())
            return;
        FrameFitted_ = true;
        ApplyBounds();
    }

    std::unique_ptr<TWindowSurface> Surface_;
    TRect Outer_;
    bool FrameFitted_ = false;
};

} // namespace

std::unique_ptr<TFormPeer> CreateFormPeer(TControlClient& control) { return std::make_unique<TFormPeerImpl>(control); }

TWindowSurface& SurfaceOf(TForm& form) { return static_cast<TFormPeerImpl&>(form.Window()).Surface(); }

} // namespace Vcl
