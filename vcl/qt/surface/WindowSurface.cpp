#include "vcl/qt/surface/WindowSurface.h"

#include "vcl/core/Assert.h"
#include "vcl/core/SysUtils.h"
#include "vcl/qt/QtBridge.h"
#include "vcl/qt/surface/RepaintOutput.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace Vcl {

TWindowSurface::TWindowSurface(QWidget& window, const TMakeOutput& makeOutput) : Window_(window)
{
    Window_.installEventFilter(this);
    // Paint() covers every pixel it is given, the background included, so the
    // window need not fill what is about to be copied over.
    Window_.setAttribute(Qt::WA_OpaquePaintEvent);
    if (makeOutput)
        Output_ = makeOutput(*this);
    if (!Output_)
        Output_ = std::make_unique<TRepaintOutput>(*this);
}

TWindowSurface::~TWindowSurface() = default;

// An output that retires is replaced when the surface next turns to it, not
// from inside it. Qt was asked to repaint the whole window then, which a
// window not on the screen may drop: all of it counts as dirty until painted.
TSurfaceOutput& TWindowSurface::Output()
{
    if (Output_->Retired())
        Output_ = std::make_unique<TRepaintOutput>(*this, QRegion(Window_.rect()));
    return *Output_;
}

bool TWindowSurface::PresentsItself() const { return Output_->PresentsItself(); }

int TWindowSurface::Width() const { return Window_.width(); }
int TWindowSurface::Height() const { return Window_.height(); }

int TWindowSurface::WindowScale() const
{
    // Fractional factors are rounded away at start-up; this guards the rest.
    return std::max(1, static_cast<int>(std::lround(Window_.devicePixelRatioF())));
}

int TWindowSurface::Scale() const
{
    if (!Image_.isNull())
        return ImageScale_;
    return KnownScale_ != 0 ? KnownScale_ : WindowScale();
}

bool TWindowSurface::WindowExposed() const { return Native_ && Native_->isExposed(); }

// The window's scale changes only with its screen, or when it is first shown
// on one; until a draw needs it again, the image keeps the scale it has and
// the painter scales it.
//
// A top-level window repaints when its UpdateRequest arrives (posted by a
// draw's request, or sent by Qt for other reasons), and Qt shows its own copy
// of the window, without painting, when the native window is exposed
// (uncovered, restored). The filters see both before the window does.
bool TWindowSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Native_ || watched == &Window_)
        EndRun();
    if (watched == Native_ && event->type() == QEvent::Expose)
        Output().Exposed();
    if (watched == &Window_) {
        switch (event->type()) {
        case QEvent::UpdateRequest: Output().RepaintDue(); break;
        case QEvent::Resize: {
            const QSize client = static_cast<QResizeEvent*>(event)->size();
            ClearOutside(client);
            Output().Resized(client);
            break;
        }
        case QEvent::Show:
        case QEvent::Hide:
            KnownScale_ = 0;
            Output().ShownOrHidden();
            WatchNative();
            break;
        case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        case QEvent::DevicePixelRatioChange:
#endif
            KnownScale_ = 0;
            break;
        default: break;
        }
    }
    return false;
}

void TWindowSurface::WatchNative()
{
    QWindow* native = Window_.windowHandle();
    if (Native_ == native)
        return;
    if (Native_)
        Native_->removeEventFilter(this);
    Native_ = native;
    if (Native_)
        Native_->installEventFilter(this);
}

std::uint32_t* TWindowSurface::Pixels() { return reinterpret_cast<std::uint32_t*>(Image_.bits()); }

void TWindowSurface::WritePending() const
{
    if (!Pending_.Empty())
        Pending_.WriteTo(reinterpret_cast<std::uint32_t*>(Image_.bits()), Stride());
}

const QImage& TWindowSurface::Image() const
{
    WritePending();
    return Image_;
}

// QImage rows of 32-bit pixels are whole pixels long.
std::ptrdiff_t TWindowSurface::Stride() const
{
    return Image_.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
}

// The image holds every pixel that Drawn_ names, at its own scale.
void TWindowSurface::CheckImage() const
{
    VCL_ASSERT(QRect(QPoint(0, 0), ImageArea_).contains(Drawn_.Region().boundingRect()) || Drawn_.IsEmpty(),
               "what was drawn lies inside the image");
    VCL_ASSERT(Image_.isNull() ||
                   (Image_.size() == ImageArea_ * ImageScale_ && Image_.devicePixelRatio() == ImageScale_),
               "the image covers its area at its scale");
}

// The window repaints all of itself after a resize, and what lies outside
// it now shows the background when it is uncovered again.
void TWindowSurface::ClearOutside(const QSize& client)
{
    CheckImage();
    WritePending();
    const QRegion gone = Drawn_.Region() - QRect(QPoint(0, 0), client);
    for (const QRect& part : gone)
        FillScaled(Pixels(), Stride(), ImageScale_, {part.left(), part.top(), part.right() + 1, part.bottom() + 1}, 0);
    Drawn_.Region() -= gone;
}

// Makes sure the image holds `rect` at the window's scale. When it has to
// change, it grows to the whole client area, keeping every pixel drawn so far
// where it was.
void TWindowSurface::Grow(const TRect& rect)
{
    if (KnownScale_ == 0)
        KnownScale_ = WindowScale();
    const int scale = KnownScale_;
    if (!Image_.isNull() && scale == ImageScale_ && rect.Right <= ImageArea_.width() &&
        rect.Bottom <= ImageArea_.height())
        return;

    const QSize size = ImageArea_.expandedTo(QSize(std::max(Width(), rect.Right), std::max(Height(), rect.Bottom)));
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw Exception("not enough memory for a window of " + std::to_string(size.width()) + " x " +
                        std::to_string(size.height()) + " pixels");
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    WritePending();
    if (!Image_.isNull()) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Without smooth transformation, whole-number factors on both sides
        // make every old pixel a block of new ones.
        painter.drawImage(QRect(QPoint(0, 0), ImageArea_), Image_);
    }
    Image_ = std::move(image);
    ImageScale_ = scale;
    ImageArea_ = size;
}

// A system colour is the palette's, which may change at any time.
std::uint32_t TWindowSurface::SystemPixelOf(TColor color) const { return ToQColor(color, Window_.palette()).rgb(); }

void TWindowSurface::FillRect(const TRect& rect, TColor color)
{
    VCL_ASSERT(!rect.IsEmpty() && rect.Left >= 0 && rect.Top >= 0 && rect.Right <= Width() && rect.Bottom <= Height(),
               "a canvas fills only what lies inside the client area");
    EndRun();
    Reserve(rect);
    WatchNativeOnce();
    Fill(Output(), {rect, PixelOf(color)}, rect);
}

// Whether `rect`, a fill of one colour that is not a system colour, joins the
// run under way.
inline bool TWindowSurface::ContinuesRun(const TRect& rect) const
{
    return RunOpen_ && rect.Top == RunTop_ && rect.Bottom == RunBottom_ && rect.Left >= 0 && rect.Left < rect.Right &&
           rect.Left <= RunRight_ && rect.Right >= RunLeft_ && rect.Right <= RunImageRight_ &&
           rect.Right <= Window_.width() && rect.Bottom <= Window_.height() && RunFills_.size() < MostRunFills;
}

// A bar of a run needs none of the checks a first bar does: the run ends
// before anything that could change their answers (any other draw, any event
// of the window), and it lies inside both the client area and the image, at
// the scale the image has.
void TWindowSurface::Rectangle(const TRect& rect, TColor pen, TColor brush)
{
    if (pen == brush && (pen & clSystemColor) == 0 && ContinuesRun(rect)) {
        const TFill fill{rect, PixelOf(pen)};
        const int scale = ImageScale_;
        const TRect device{rect.Left * scale, rect.Top * scale, rect.Right * scale, rect.Bottom * scale};
        if (!Pending_.Takes(device))
            Pending_.WriteFirstRows(Pixels(), Stride());
        Pending_.Hold(device, fill.Pixel);
        if (RunFills_.empty()) {
            RunLeft_ = rect.Left;
            RunRight_ = rect.Right;
        } else {
            RunLeft_ = std::min(RunLeft_, rect.Left);
            RunRight_ = std::max(RunRight_, rect.Right);
        }
        RunFills_.push_back(fill);
        return;
    }
    EndRun();
    DrawRectangle(rect, pen, brush);
}

void TWindowSurface::HandOverRun()
{
    RunOpen_ = false;
    if (RunFills_.empty())
        return;
    const TRect shown{RunLeft_, RunTop_, RunRight_, RunBottom_};
    Drawn_.Add(QRect(shown.Left, shown.Top, shown.Width(), shown.Height()));
    CheckImage();
    // The run is closed already, so an output that turns back to the surface
    // finds none to end.
    Output().Filled(RunFills_, shown);
    RunFills_.clear();
}

void TWindowSurface::DrawRectangle(const TRect& rect, TColor pen, TColor brush)
{
    const int width = Width(), height = Height();
    const TRect shown = ClipTo(rect, width, height);
    if (!shown.IsEmpty())
        Reserve(shown);
    WatchNativeOnce();
    TSurfaceOutput& output = Output();
    const std::uint32_t penPixel = PixelOf(pen);
    // A bar is one fill of one colour, already cut to the client area.
    if (pen == brush) {
        if (rect.IsEmpty())
            return;
        Fill(output, {rect, penPixel}, shown);
        // The output knows of this bar already, so a draw's first bar asks
        // for what it needs at once (a repaint); the bars that follow it
        // join the run, where the output can wait for them.
        if (shown == rect && (pen & clSystemColor) == 0 && output.TakesRuns()) {
            RunOpen_ = true;
            RunTop_ = rect.Top;
            RunBottom_ = rect.Bottom;
            RunLeft_ = rect.Left;
            RunRight_ = rect.Right;
            RunImageRight_ = ImageArea_.width();
            if (RunFills_.capacity() == 0)
                RunFills_.reserve(MostRunFills);
        }
        return;
    }
    // Outline and inside mostly share one colour: ask the palette once each.
    const std::uint32_t brushPixel = pen == brush ? penPixel : PixelOf(brush);
    ForEachRectangleFill(rect, pen, brush, [&](const TSolidFill& fill) {
        Fill(output, {fill.Rect, fill.Color == pen ? penPixel : brushPixel}, ClipTo(fill.Rect, width, height));
    });
}

// The image holds `shown` already (Reserve).
void TWindowSurface::Fill(TSurfaceOutput& output, const TFill& drawn, const TRect& shown)
{
    if (!shown.IsEmpty()) {
        const int scale = ImageScale_;
        const TRect device{shown.Left * scale, shown.Top * scale, shown.Right * scale, shown.Bottom * scale};
        // What is shown goes to the screen from the fills, not from the
        // image: a band's rows wait to be copied until the image is read.
        if (!Pending_.Takes(device))
            Pending_.WriteFirstRows(Pixels(), Stride());
        Pending_.Hold(device, drawn.Pixel);
        Drawn_.Add(QRect(shown.Left, shown.Top, shown.Width(), shown.Height()));
        CheckImage();
    }
    output.Filled({&drawn, 1}, shown);
}

// Where the painter paints on an image of 32-bit pixels, at the surface
// image's own scale and a whole-pixel offset, and the fills held since the
// image was last written cover a rectangle (one run of bars: the frames of the
// ticks since), the part of it inside `area` is written straight into the
// painter's image: a second write of pixels a row of which is in the cache,
// instead of a copy that reads every row back from the surface's image. The
// fills stay held, and are written into the surface's image when it is read.
// Returns the part written, in canvas pixels; empty where it wrote nothing.
QRect TWindowSurface::WriteHeldRun(QPainter& painter, const QRegion& area)
{
    const TRect run = Pending_.RunArea();
    const int scale = ImageScale_;
    if (run.IsEmpty() || scale == 0 || painter.hasClipping() || painter.opacity() != 1.0)
        return QRect();
    // The canvas pixels the run covers whole, inside the area.
    const QRect covered = QRect(QPoint((run.Left + scale - 1) / scale, (run.Top + scale - 1) / scale),
                                QPoint(run.Right / scale - 1, run.Bottom / scale - 1)) &
                          area.boundingRect();
    if (covered.isEmpty() || !(QRegion(covered) - area).isEmpty())
        return QRect();
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return QRect();
    auto* target = static_cast<QImage*>(device);
    const QImage::Format format = target->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
         format != QImage::Format_ARGB32_Premultiplied) ||
        !target->isDetached())
        return QRect();
    const QTransform& toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != scale || toDevice.m22() != scale)
        return QRect();
    const double dx = toDevice.dx(), dy = toDevice.dy();
    if (dx < 0 || dy < 0 || dx > target->width() || dy > target->height() || dx != std::floor(dx) ||
        dy != std::floor(dy))
        return QRect();
    const int left = static_cast<int>(dx), top = static_cast<int>(dy);
    const TRect within{covered.left() * scale, covered.top() * scale, (covered.right() + 1) * scale,
                       (covered.bottom() + 1) * scale};
    if (!target->rect().contains(QRect(within.Left + left, within.Top + top, within.Width(), within.Height())))
        return QRect();
    const std::ptrdiff_t stride = target->bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
    std::uint32_t* origin = reinterpret_cast<std::uint32_t*>(target->bits()) + top * stride + left;
    Pending_.WriteAlsoTo(origin, stride, within);
    return covered;
}

void TWindowSurface::Paint(QPainter& painter, const QRegion& area)
{
    EndRun();
    Output().Painted(area);
    const QBrush background = Window_.palette().brush(Window_.backgroundRole());
    const QRegion& drawn = Drawn_.Region();
    for (const QRect& part : area - drawn)
        painter.fillRect(part, background);
    QRegion shown = area & drawn;
    if (!shown.isEmpty())
        shown -= WriteHeldRun(painter, area);
    if (shown.isEmpty())
        return;
    WritePending();
    // Every drawn pixel is opaque, so copying gives what blending would, for
    // less. Read as an opaque format, the same pixels are what the window's
    // backing store holds, so the painter copies rows instead of converting
    // them; the view shares the image's memory.
    const QImage opaque(Image_.constBits(), Image_.width(), Image_.height(), Image_.bytesPerLine(),
                        QImage::Format_RGB32);
    // Only the mode changes, so setting it back is all of save() and
    // restore() that is needed, without a copy of the painter's state.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int scale = ImageScale_;
    for (const QRect& part : shown)
        painter.drawImage(part, opaque, QRect(part.topLeft() * scale, part.size() * scale));
    painter.setCompositionMode(mode);
}

} // namespace Vcl
