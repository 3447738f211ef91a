#include "vcl/qt/Pictures.h"

#include "vcl/qt/QtBridge.h"
#include "vcl/core/SvgDevice.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Vcl {

namespace {

constexpr TColor Background = clWhite;
// Dots per metre of a screen at 96 pixels per inch.
constexpr double ScreenDotsPerMetre = 96 / 0.0254;

// The bitmap half of a picture: `area` of the canvas at `scale` device pixels
// per canvas pixel, written as the window's surface writes its own.
class TImageDevice : public TPaintDevice {
public:
    TImageDevice(const TRect& area, int scale) : Area_(area), Scale_(scale)
    {
        const std::int64_t width = std::int64_t(area.Width()) * scale;
        const std::int64_t height = std::int64_t(area.Height()) * scale;
        constexpr std::int64_t Most = std::numeric_limits<int>::max();
        if (width <= Most && height <= Most)
            Image_ = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
        if (Image_.isNull() && width > 0 && height > 0)
            throw Exception("not enough memory for a picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
        Image_.fill(PixelOf(Background));
        // A viewer that honours it shows the picture at the size it had on screen.
        Image_.setDotsPerMeterX(static_cast<int>(ScreenDotsPerMetre * scale + 0.5));
        Image_.setDotsPerMeterY(static_cast<int>(ScreenDotsPerMetre * scale + 0.5));
    }

    int Width() const override { return Area_.Right; }
    int Height() const override { return Area_.Bottom; }

    void FillRect(const TRect& rect, TColor color) override
    {
        const int left = std::max(rect.Left, Area_.Left) - Area_.Left;
        const int top = std::max(rect.Top, Area_.Top) - Area_.Top;
        const int right = std::min(rect.Right, Area_.Right) - Area_.Left;
        const int bottom = std::min(rect.Bottom, Area_.Bottom) - Area_.Top;
        if (right <= left || bottom <= top)
            return;
        const std::ptrdiff_t scale = Scale_;
        const std::ptrdiff_t stride = Image_.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
        auto* first = reinterpret_cast<std::uint32_t*>(Image_.bits()) + top * scale * stride + left * scale;
        FillPixels(first, stride, static_cast<int>((right - left) * scale), static_cast<int>((bottom - top) * scale),
                   PixelOf(color));
    }

    std::string Png() const
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!Image_.save(&buffer, "PNG"))
            throw Exception("the picture could not be encoded as PNG");
        return bytes.toStdString();
    }

private:
    static std::uint32_t PixelOf(TColor color) { return ToQColor(color, QApplication::palette()).rgb(); }

    TRect Area_;
    int Scale_;
    QImage Image_;
};

// Devices see canvas coordinates from 0 up, so a picture's area starts there.
TRect InsideCanvas(const TRect& area)
{
    TRect inside{std::max(std::min(area.Left, area.Right), 0), std::max(std::min(area.Top, area.Bottom), 0), 0, 0};
    inside.Right = std::max(std::max(area.Left, area.Right), inside.Left);
    inside.Bottom = std::max(std::max(area.Top, area.Bottom), inside.Top);
    return inside;
}

[[noreturn]] void CannotWrite(const std::string& fileName, const QString& reason)
{
    throw EFCreateError("Cannot save \"" + fileName + "\": " + reason.toStdString());
}

} // namespace

TPicture::TPicture(const TRect& area, int scale, const TDraw& draw)
{
    const TRect inside = InsideCanvas(area);
    Width_ = inside.Width();
    Height_ = inside.Height();

    TImageDevice bitmap(inside, std::max(scale, 1));
    TCanvas bitmapCanvas(bitmap);
    draw(bitmapCanvas);
    Png_ = bitmap.Png();

    TSvgDevice svg(inside, Background);
    TCanvas svgCanvas(svg);
    draw(svgCanvas);
    Svg_ = svg.Text();
}

void TPicture::SaveToFile(const std::string& fileName) const
{
    const QString name = ToQString(fileName);
    const QString suffix = QFileInfo(name).suffix().toLower();
    const std::string* data = suffix == QLatin1String("png") ? &Png_ : suffix == QLatin1String("svg") ? &Svg_ : nullptr;
    if (!data)
        throw EInvalidGraphic("Cannot save \"" + fileName + "\": " +
                              (suffix.isEmpty() ? std::string("the name has no suffix")
                                                : "unknown picture format \"." + suffix.toStdString() + "\"") +
                              "; use .png or .svg");

    // Written beside the old file under another name and renamed over it only
    // once complete: until then the old one stays as it was.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        CannotWrite(fileName, file.errorString());
    // Flushed here rather than by commit(), which would rename a file whose
    // last buffered bytes never reached the disk.
    const auto size = static_cast<qint64>(data->size());
    if (file.write(data->data(), size) != size || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        CannotWrite(fileName, reason);
    }
    if (!file.commit())
        CannotWrite(fileName, file.errorString());
}

} // namespace Vcl
