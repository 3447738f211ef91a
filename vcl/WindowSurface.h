#pragma once
// The paint device behind a form's canvas: an image of the client area in
// device pixels that keeps everything drawn on it. A draw touches only its own
// pixels and asks the window to repaint just those; the window's paint handler
// copies the image where something was drawn, fills the background elsewhere
// and does nothing else. Nothing is erased before a draw, and a resize keeps
// what was drawn wherever the window still covers it.

#include "Graphics.h"

#include <QImage>
#include <QObject>
#include <QRegion>

class QPainter;
class QWidget;

namespace Vcl {

// Watches its window only to learn when the scale factor may have changed, so
// that a draw need not ask the window for it.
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

    QWidget& Window_;
    QImage Image_;
    int ImageScale_ = 0;
    QSize ImageArea_;   // canvas pixels the image covers
    int KnownScale_ = 0;   // the window's scale as last asked; 0 once it may have changed
    QRegion Drawn_;
};

} // namespace Vcl
