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

#include "Graphics.h"

#include <QImage>
#include <QObject>
#include <QRegion>

class QPainter;
class QWidget;

namespace Vcl {

// Watches its window to learn when the scale factor may have changed, so that
// a draw need not ask the window for it, and when a repaint comes due.
class TWindowSurface : public QObject, public TPaintDevice {
public:
    explicit TWindowSurface(QWidget& window);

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
    void Paint(QPainter& painter, const QRegion& area) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int WindowScale() const;
    void Reserve(const TRect& rect);
    std::uint32_t PixelOf(TColor color) const;
    void MarkForRepaint(const QRect& area);
    void HandOverHeldBack();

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
};

} // namespace Vcl
