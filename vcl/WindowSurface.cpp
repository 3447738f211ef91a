#include "WindowSurface.h"

#include "QtBridge.h"
#include "SysUtils.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Vcl {

int TWindowSurface::Width() const { return Window_.width(); }
int TWindowSurface::Height() const { return Window_.height(); }

int TWindowSurface::Scale() const
{
    // Fractional factors are rounded away at start-up; this guards the rest.
    return std::max(1, static_cast<int>(std::lround(Window_.devicePixelRatioF())));
}

// Grows the image to cover the whole client area at the current scale,
// keeping every pixel drawn so far where it was.
void TWindowSurface::Reserve()
{
    const int scale = Scale();
    const int oldScale = Image_.isNull() ? scale : static_cast<int>(std::lround(Image_.devicePixelRatio()));
    const QSize oldSize = Image_.isNull() ? QSize(0, 0) : Image_.size() / oldScale;
    const QSize size = oldSize.expandedTo(QSize(Width(), Height()));
    if (!Image_.isNull() && size == oldSize && scale == oldScale)
        return;

    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw Exception("not enough memory for a window of " + std::to_string(size.width()) + " x " +
                        std::to_string(size.height()) + " pixels");
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    if (!Image_.isNull()) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Without smooth transformation, whole-number factors on both sides
        // make every old pixel a block of new ones.
        painter.drawImage(QRect(QPoint(0, 0), oldSize), Image_);
    }
    Image_ = std::move(image);
}

void TWindowSurface::FillRect(const TRect& rect, TColor color)
{
    Reserve();
    const QRect area(rect.Left, rect.Top, rect.Width(), rect.Height());
    {
        // The image's device pixel ratio maps canvas pixels to whole blocks.
        QPainter painter(&Image_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, ToQColor(color, Window_.palette()));
    }
    Window_.update(area);
}

void TWindowSurface::Paint(QPainter& painter, const QRect& area) const
{
    if (Image_.isNull())
        return;
    const int scale = static_cast<int>(std::lround(Image_.devicePixelRatio()));
    const QRect covered = area & QRect(QPoint(0, 0), Image_.size() / scale);
    if (covered.isEmpty())
        return;
    painter.drawImage(covered, Image_, QRect(covered.topLeft() * scale, covered.size() * scale));
}

} // namespace Vcl
