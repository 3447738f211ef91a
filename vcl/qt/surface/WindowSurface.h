#pragma once
// The paint device behind a form's canvas: an image of the client area in
// device pixels that keeps everything drawn on it. A draw touches only its own
// pixels and asks the window to repaint just those; the window's paint handler
// copies the image where something was drawn, fills the background elsewhere
// and does nothing else. Nothing is erased before a draw, and a resize keeps
// what was drawn wherever the window still covers it.
//
// The draws of one batch (everything drawn before control goes back to the
// event loop) share one request to the window: the first asks for its own
// area, the others add theirs to what the surface holds back, and all of it is
// handed to the window when the repaint that the first asked for comes due.
// So the repaint covers exactly the union of the areas drawn, and the window
// is asked once instead of once per rectangle.
//
// On X11 the surface shows its batches itself instead (TX11Presenter), on a
// native window beneath the controls (TCanvasWindow): when control goes back
// to the event loop, what the batch drew goes straight to the screen, and the
// window is not repainted at all. Qt keeps no copy of the canvas there; what
// the server loses of it is shown again from the image. Under a control the
// form is still Qt's to paint, the surface's pixels beneath the control's;
// Qt's copy of those lags behind where anything was drawn while the window
// was minimised, so before Qt shows that copy again (the window is restored,
// mapped) those areas are repainted from the image first.
//
// What the window no longer covers when it shrinks is forgotten, as the
// original platform repainted it with the background once uncovered.

#include "vcl/qt/surface/CanvasWindow.h"
#include "vcl/core/Graphics.h"
#include "vcl/qt/x11/X11Presenter.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>

#include <memory>
#include <vector>

class QPainter;
class QWidget;
class QWindow;

namespace Vcl {

// Watches its window to learn when the scale factor may have changed, so that
// a draw need not ask the window for it, and when a repaint comes due.
class TWindowSurface : public QObject, public TPaintDevice {
public:
    explicit TWindowSurface(QWidget& window);
    ~TWindowSurface() override;
    TWindowSurface(const TWindowSurface&) = delete;
    TWindowSurface& operator=(const TWindowSurface&) = delete;

    // The client area, in the canvas's pixels.
    int Width() const override;
    int Height() const override;
    void FillRect(const TRect& rect, TColor color) override;

    // Device pixels per canvas pixel, a whole number: the image's once there
    // is one, otherwise the screen's.
    int Scale() const;
    // Null until the first draw; transparent wherever nothing was drawn.
    const QImage& Image() const { return Image_; }
    // Every canvas pixel drawn on so far.
    const QRegion& Drawn() const { return Drawn_; }
    // Paints a part of the client area (canvas pixels): the drawn pixels as
    // they are, the window's background wherever nothing was drawn.
    void Paint(QPainter& painter, const QRegion& area);
    // Whether batches go to the screen through the X server rather than
    // through Qt's repaints; known once the window has been shown.
    bool PresentsItself() const { return Presenter_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int WindowScale() const;
    void Reserve(const TRect& rect);
    std::uint32_t PixelOf(TColor color) const;
    void MarkForRepaint(const QRect& area);
    void HandOverHeldBack();
    bool Presents();
    void WatchNative();
    void PresentBatch();
    void DropBatch();
    void Forget(const QSize& client);
    void ShowOnCanvas(const QRegion& area);
    void DropCanvas();

    QWidget& Window_;
    QImage Image_;
    int ImageScale_ = 0;
    QSize ImageArea_;   // canvas pixels the image covers
    int KnownScale_ = 0;   // the window's scale as last asked; 0 once it may have changed
    QRegion Drawn_;
    // Set while a repaint asked for by a draw is still to come; the areas drawn
    // since then wait in HeldBack_ until it does.
    bool RepaintAsked_ = false;
    QRegion HeldBack_;

    // Where the presenter shows the canvas; a child of the window, gone when
    // the presenter cannot work there.
    QPointer<TCanvasWindow> Canvas_;
    std::unique_ptr<TX11Presenter> Presenter_;
    bool PresenterAsked_ = false;   // made at most once per native window
    bool ShownOnReturn_ = false;    // connected to the event loop's turns
    // The fills of the batch under way and the area they make, until shown.
    std::vector<TFill> Batch_;
    QRegion BatchArea_;
    // Drawn where Qt's copy of the window does not have it yet: shown by the
    // presenter, or drawn while the window was not exposed (minimised), when
    // Qt drops the repaint. With a canvas window, only what lies under the
    // controls is Qt's to keep.
    QRegion NotInQtCopy_;
    QPointer<QWindow> Native_;
};

} // namespace Vcl
