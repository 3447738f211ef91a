#pragma once
// The paint device behind a form's canvas: an image of the client area in
// device pixels that keeps everything drawn on it. A draw touches only its own
// pixels and asks the window to repaint just those; the window's paint handler
// copies the image and does nothing else. Nothing is erased before a draw, and
// a resize keeps what was drawn wherever the window still covers it.

#include "Graphics.h"

#include <QImage>

class QWidget;

namespace Vcl {

class TWindowSurface : public TPaintDevice {
public:
    explicit TWindowSurface(QWidget& window) : Window_(window) {}

    // The client area, in the canvas's pixels.
    int Width() const override;
    int Height() const override;
    void FillRect(const TRect& rect, TColor color) override;

    // Device pixels per canvas pixel: the screen's scale factor, a whole number.
    int Scale() const;
    // Null until the first draw; transparent wherever nothing was drawn.
    const QImage& Image() const { return Image_; }
    // Copies the drawn pixels under a part of the client area (canvas pixels).
    void Paint(QPainter& painter, const QRect& area) const;

private:
    void Reserve();

    QWidget& Window_;
    QImage Image_;
};

} // namespace Vcl
