#include "vcl/qt/surface/WindowSurface.h"

#include "vcl/qt/QtBridge.h"
#include "vcl/core/SysUtils.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QResizeEvent>
#include <QWindow>
#include <QPainter>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Vcl {

TWindowSurface::TWindowSurface(QWidget& window) : Window_(window)
{
    Window_.installEventFilter(this);
    // Paint() covers every pixel it is given, the background included, so the
    // window need not fill what is about to be copied over.
    Window_.setAttribute(Qt::WA_OpaquePaintEvent);
    if (TX11Presenter::RunsHere())
        Canvas_ = new TCanvasWindow(Window_, [surface = QPointer(this)](const QRegion& area) {
            if (surface)
                surface->ShowOnCanvas(area);
        });
}

TWindowSurface::~TWindowSurface() { delete Canvas_; }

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

// The window's scale changes only with its screen, or when it is first shown
// on one; until a draw needs it again, the image keeps the scale it has and
// the painter scales it.
//
// A top-level window repaints when its UpdateRequest arrives (posted by the
// first draw's request, or sent by Qt for other reasons); the filter sees it
// before the window acts on it, so what was held back joins that repaint.
// Showing or hiding the window starts afresh, so that later draws ask for
// their own repaints should Qt drop a request of a hidden window; what was
// held back then waits for the window to be exposed.
//
// Qt shows its own copy of the window, without painting, when the window is
// exposed (uncovered, restored); the native window's filter sees that first,
// so whatever that copy lacks is painted into it in the same turn.
bool TWindowSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Native_ && event->type() == QEvent::Expose && !NotInQtCopy_.isEmpty())
        Window_.update(NotInQtCopy_);
    if (watched == &Window_) {
        switch (event->type()) {
        case QEvent::UpdateRequest:
            HandOverHeldBack();
            break;
        case QEvent::Resize:
            Forget(static_cast<QResizeEvent*>(event)->size());
            break;
        case QEvent::Show:
        case QEvent::Hide:
            RepaintAsked_ = false;
            NotInQtCopy_ += std::exchange(HeldBack_, QRegion());
            KnownScale_ = 0;
            DropBatch();
            WatchNative();
            break;
        case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        case QEvent::DevicePixelRatioChange:
#endif
            KnownScale_ = 0;
            break;
        default:
            break;
        }
    }
    return false;
}

// Only a top-level window gets the UpdateRequest of its own repaints; any
// other asks for each area at once. A request while the window is hidden or
// not updating is dropped by Qt, so it does not count as asked.
void TWindowSurface::MarkForRepaint(const QRect& area)
{
    if (!Native_ || !Native_->isExposed())
        NotInQtCopy_ += area;
    if (RepaintAsked_) {
        HeldBack_ += area;
        return;
    }
    Window_.update(area);
    RepaintAsked_ = Window_.isWindow() && Window_.isVisible() && Window_.updatesEnabled();
}

// The window repaints all of itself after a resize, and what lies outside
// it now shows the background when it is uncovered again.
void TWindowSurface::Forget(const QSize& client)
{
    // Drawn_ lies inside the image, so the image has every pixel it names.
    const QRegion gone = Drawn_ - QRect(QPoint(0, 0), client);
    const std::ptrdiff_t scale = ImageScale_;
    const std::ptrdiff_t stride = Image_.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
    for (const QRect& part : gone) {
        auto* first = reinterpret_cast<std::uint32_t*>(Image_.bits()) + part.top() * scale * stride + part.left() * scale;
        FillPixels(first, stride, static_cast<int>(part.width() * scale), static_cast<int>(part.height() * scale), 0);
    }
    Drawn_ -= gone;
    NotInQtCopy_ &= QRect(QPoint(0, 0), client);
    DropBatch();
}

// A window shown anew or resized is repainted whole from the image, and the
// presenter's pixmap no longer matches the next batch's neighbourhood.
void TWindowSurface::DropBatch()
{
    Batch_.clear();
    BatchArea_ = QRegion();
    if (Presenter_)
        Presenter_->Forget();
}

// The presenter needs the canvas's native window, so it is made the first
// time the visible canvas is drawn on or shown, and made again if Qt gives
// the canvas a new native window. The batch is shown from the event dispatcher's signals: both
// come as control returns to the loop, once the handler that drew is done.
bool TWindowSurface::Presents()
{
    if (!Canvas_ || !Window_.isVisible() || !Canvas_->isVisible() || !Canvas_->windowHandle())
        return false;
    if (Presenter_ && Presenter_->Window() != Canvas_->internalWinId()) {
        DropBatch();
        Presenter_.reset();
        PresenterAsked_ = false;
    }
    if (!PresenterAsked_) {
        PresenterAsked_ = true;
        Presenter_ = TX11Presenter::ForWindow(*Canvas_);
        if (!Presenter_) {
            DropCanvas();
            return false;
        }
        if (!ShownOnReturn_) {
            ShownOnReturn_ = true;
            QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(Window_.thread());
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { PresentBatch(); });
            QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { PresentBatch(); });
        }
    }
    if (!Presenter_)
        return false;
    WatchNative();
    return true;
}

// The server's pixels are not laid out as the image's: Qt paints the whole
// form after all.
void TWindowSurface::DropCanvas()
{
    std::exchange(Canvas_, nullptr)->Retire();
    Window_.update();
}

// What the server lost of the canvas (canvas pixels) is shown again: the
// drawn pixels from the image, the form's background everywhere else.
void TWindowSurface::ShowOnCanvas(const QRegion& area)
{
    if (!Presents())
        return;
    const QColor background = Window_.palette().brush(Window_.backgroundRole()).color();
    Presenter_->Show(Image_, Scale(), area & Drawn_, area - Drawn_, background.rgb());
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

// Where the batch lies under a control, Qt repaints the form and the control
// over it, as it would without the presenter; a control's pixels are never
// drawn over. A minimised window shows nothing now: the server asks for the
// canvas again when it is restored, and Qt's part is repainted then too.
void TWindowSurface::PresentBatch()
{
    if (Batch_.empty() || !Presenter_ || !Canvas_)
        return;
    const QRegion covered = Canvas_->Controls();
    const QRegion underControls = BatchArea_ & covered;
    if (Native_ && Native_->isExposed()) {
        // Without a pixmap as large as the batch, its pixels go straight on.
        if (!Presenter_->Present(Image_, ImageScale_, Batch_, BatchArea_, covered)) {
            Presenter_->Forget();
            Presenter_->Show(Image_, ImageScale_, BatchArea_ - covered, QRegion(), 0);
        }
        if (!underControls.isEmpty())
            Window_.update(underControls);
    } else {
        Presenter_->Forget();
        NotInQtCopy_ += underControls;
    }
    Batch_.clear();
    BatchArea_ = QRegion();
}

void TWindowSurface::HandOverHeldBack()
{
    RepaintAsked_ = false;
    if (HeldBack_.isEmpty())
        return;
    const QRegion heldBack = std::exchange(HeldBack_, QRegion());
    Window_.update(heldBack);
}

// Makes sure the image holds `rect` at the window's scale. When it has to
// change, it grows to the whole client area, keeping every pixel drawn so far
// where it was.
void TWindowSurface::Reserve(const TRect& rect)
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

// Whatever the canvas draws is opaque. Only system colours need the palette.
std::uint32_t TWindowSurface::PixelOf(TColor color) const
{
    if ((color & clSystemColor) != 0)
        return ToQColor(color, Window_.palette()).rgb();
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

void TWindowSurface::FillRect(const TRect& rect, TColor color)
{
    Reserve(rect);
    const std::ptrdiff_t scale = ImageScale_;
    // QImage rows of 32-bit pixels are whole pixels long.
    const std::ptrdiff_t stride = Image_.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
    auto* first = reinterpret_cast<std::uint32_t*>(Image_.bits()) + rect.Top * scale * stride + rect.Left * scale;
    FillPixels(first, stride, static_cast<int>(rect.Width() * scale), static_cast<int>(rect.Height() * scale),
               PixelOf(color));

    const QRect area(rect.Left, rect.Top, rect.Width(), rect.Height());
    Drawn_ += area;
    if (Presents()) {
        Batch_.push_back({rect, PixelOf(color)});
        BatchArea_ += area;
        return;
    }
    MarkForRepaint(area);
}

void TWindowSurface::Paint(QPainter& painter, const QRegion& area)
{
    NotInQtCopy_ -= area;
    const QBrush background = Window_.palette().brush(Window_.backgroundRole());
    for (const QRect& part : area - Drawn_)
        painter.fillRect(part, background);
    const QRegion shown = area & Drawn_;
    if (shown.isEmpty())
        return;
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
