#include "vcl/qt/x11/X11Output.h"

#include "vcl/core/Assert.h"
#include "vcl/qt/surface/CanvasWindow.h"
#include "vcl/qt/surface/WindowSurface.h"
#include "vcl/qt/x11/X11Presenter.h"

#include <QAbstractEventDispatcher>
#include <QColor>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Vcl {

bool TX11Output::RunsHere() { return TX11Presenter::RunsHere(); }

TX11Output::TX11Output(TWindowSurface& surface) : Surface_(surface), Window_(surface.Window()), QtPaints_(surface)
{
    Canvas_ = new TCanvasWindow(Window_, [output = QPointer(this)](const QRegion& area) {
        if (output)
            output->ShowOnCanvas(area);
    });
}

TX11Output::~TX11Output() { delete Canvas_; }

bool TX11Output::PresentsItself() const { return !Retired_ && Presenter_ != nullptr; }

// The presenter needs the canvas's native window, so it is made the first
// time the visible canvas is drawn on or shown, and made again if Qt gives
// the canvas a new native window. The batch is shown from the event
// dispatcher's signals: both come as control returns to the loop, once the
// handler that drew is done.
bool TX11Output::Presents()
{
    if (Retired_ || !Canvas_ || !Window_.isVisible() || !Canvas_->isVisible() || !Canvas_->windowHandle())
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
            Retire();
            return false;
        }
        if (!ShownOnReturn_) {
            ShownOnReturn_ = true;
            QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(Window_.thread());
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { PresentBatch(); });
            QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { PresentBatch(); });
        }
    }
    return Presenter_ != nullptr;
}

// The server's pixels are not laid out as the image's: Qt paints the whole
// form after all. It may be asked from the canvas's own paint handler.
void TX11Output::Retire()
{
    Retired_ = true;
    DropBatch();
    if (Canvas_)
        std::exchange(Canvas_, nullptr)->Retire();
    Window_.update();
}

void TX11Output::Filled(std::span<const TFill> drawn, const TRect& shown)
{
    // A batch under way goes on to the presenter without asking again: what
    // would end that (the window hidden or resized, the output retired)
    // drops the batch, and a new native window is seen before it is shown.
    if (!Batch_.empty() || Presents()) {
        // A batch of more fills than any step is worth comparing goes
        // straight onto the window.
        const std::size_t kept = std::min(drawn.size(), MostBatchFills - Batch_.size());
        Batch_.insert(Batch_.end(), drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(kept));
        if (kept < drawn.size())
            BatchTooLong_ = true;
        if (!shown.IsEmpty())
            BatchArea_.Add(QRect(shown.Left, shown.Top, shown.Width(), shown.Height()));
        return;
    }
    QtPaints_.Filled(drawn, shown);
}

// What the server lost of the canvas (canvas pixels) is shown again: the
// drawn pixels from the image, the form's background everywhere else.
void TX11Output::ShowOnCanvas(const QRegion& area)
{
    // A retired output is replaced as the surface next turns to it, so the
    // surface's run is ended only while this one is still its output.
    if (Retired_)
        return;
    Surface_.EndRun();
    if (!Presents())
        return;
    const QColor background = Window_.palette().brush(Window_.backgroundRole()).color();
    const QRegion& drawn = Surface_.Drawn();
    Presenter_->Show(Surface_.Image(), Surface_.Scale(), area & drawn, area - drawn, background.rgb());
}

// Where the batch lies under a control, Qt repaints the form and the control
// over it, as it would without the presenter; a control's pixels are never
// drawn over. A window that is not exposed (minimised) shows nothing now: the
// server asks for the canvas again when it is restored, and Qt's part is
// repainted then too.
void TX11Output::PresentBatch()
{
    if (Retired_ || !Presenter_ || !Canvas_)
        return;
    // The bars of the batch's last run join it first.
    Surface_.EndRun();
    if (Batch_.empty() || !Presenter_ || !Canvas_)
        return;
    // Qt gave the canvas a new native window while the batch was drawn: the
    // new one shows the whole image once exposed.
    if (Presenter_->Window() != Canvas_->internalWinId()) {
        Presents();
        DropBatch();
        return;
    }
    const QRegion covered = Canvas_->Controls();
    const QRegion area = BatchArea_.Take();
    const QRegion underControls = area & covered;
    if (Surface_.WindowExposed()) {
        // Without a pixmap as large as the batch, its pixels go straight on.
        if (BatchTooLong_ || !Presenter_->Present(Surface_.Scale(), Batch_, area, covered)) {
            Presenter_->DropLastBatch();
            Presenter_->Show(Surface_.Image(), Surface_.Scale(), area - covered, QRegion(), 0);
        }
        if (!underControls.isEmpty())
            Window_.update(underControls);
    } else {
        Presenter_->DropLastBatch();
        Dirty_ += underControls;
    }
    Batch_.clear();
    BatchArea_.Take();
    BatchTooLong_ = false;
}

// A window shown anew or resized is repainted whole from the image, and the
// presenter's pixmap no longer matches the next batch's neighbourhood.
void TX11Output::DropBatch()
{
    Batch_.clear();
    BatchArea_.Take();
    BatchTooLong_ = false;
    if (Presenter_)
        Presenter_->DropLastBatch();
}

void TX11Output::Painted(const QRegion& area)
{
    Dirty_ -= area;
    QtPaints_.Painted(area);
}

void TX11Output::RepaintDue() { QtPaints_.RepaintDue(); }

void TX11Output::ShownOrHidden()
{
    QtPaints_.ShownOrHidden();
    DropBatch();
}

void TX11Output::Resized(const QSize& client)
{
    QtPaints_.Resized(client);
    Dirty_ &= QRect(QPoint(0, 0), client);
    DropBatch();
}

void TX11Output::Exposed()
{
    QtPaints_.Exposed();
    if (!Dirty_.isEmpty())
        Window_.update(Dirty_);
}

} // namespace Vcl
