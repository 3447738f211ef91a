#include "vcl/qt/surface/RepaintOutput.h"

#include "vcl/core/Assert.h"
#include "vcl/qt/surface/WindowSurface.h"

#include <QRect>
#include <QWidget>

#include <utility>

namespace Vcl {

TRepaintOutput::TRepaintOutput(TWindowSurface& surface, const QRegion& dirty)
    : Surface_(surface), Window_(surface.Window()), Dirty_(dirty)
{
}

void TRepaintOutput::CheckHeldBack() const
{
    VCL_ASSERT(RepaintPending_ || HeldBack_.IsEmpty(), "areas are held back only while a repaint is pending");
    VCL_ASSERT(!RepaintPending_ || Window_.isWindow(), "only a top-level window is left a repaint pending");
}

void TRepaintOutput::Filled(std::span<const TFill>, const TRect& shown)
{
    if (shown.IsEmpty())
        return;
    const QRect area(shown.Left, shown.Top, shown.Width(), shown.Height());
    // Most fills of a batch come while its repaint is pending: they only
    // join what is held back.
    if (RepaintPending_ && Surface_.WindowExposed()) {
        HeldBack_.Add(area);
        return;
    }
    Repaint(area);
}

// Only a top-level window gets the UpdateRequest of its own repaints; any
// other asks for each area at once. A request while the window is hidden or
// not updating is dropped by Qt, so it does not count as pending.
void TRepaintOutput::Repaint(const QRect& area)
{
    if (!Surface_.WindowExposed())
        Dirty_ += area;
    if (RepaintPending_) {
        HeldBack_.Add(area);
        return;
    }
    Window_.update(area);
    RepaintPending_ = Window_.isWindow() && Window_.isVisible() && Window_.updatesEnabled();
    CheckHeldBack();
}

void TRepaintOutput::Painted(const QRegion& area) { Dirty_ -= area; }

// The filter sees the UpdateRequest before the window acts on it, so what was
// held back joins that repaint.
void TRepaintOutput::RepaintDue()
{
    CheckHeldBack();
    RepaintPending_ = false;
    if (HeldBack_.IsEmpty())
        return;
    Window_.update(HeldBack_.Take());
}

// Shown or hidden, the window starts afresh, so that later fills ask for
// their own repaints should Qt drop a request of a hidden window; what was
// held back then waits for the window to be exposed.
void TRepaintOutput::ShownOrHidden()
{
    RepaintPending_ = false;
    Dirty_ += HeldBack_.Take();
}

void TRepaintOutput::Resized(const QSize& client) { Dirty_ &= QRect(QPoint(0, 0), client); }

// The native window's filter sees the exposure before Qt shows its copy, so
// whatever that copy lacks is painted into it in the same turn.
void TRepaintOutput::Exposed()
{
    if (!Dirty_.isEmpty())
        Window_.update(Dirty_);
}

} // namespace Vcl
