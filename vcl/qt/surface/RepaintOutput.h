#pragma once
// Shows a window surface through Qt's repaints: every fill asks the window to
// repaint just its own area, and the window's paint handler copies it from the
// surface's image.
//
// The fills of one batch (everything drawn before control goes back to the
// event loop) share one request to the window: the first asks for its own
// area, the others add theirs to what is held back, and all of it is handed to
// the window when the repaint that the first asked for comes due. So the
// repaint covers exactly the union of the areas drawn, and the window is asked
// once instead of once per rectangle.
//
// Qt drops a repaint of a window that is not exposed (minimised), and shows
// its own copy of the window again as it is restored; what was drawn in the
// meantime is dirty in that copy until it is painted there.

#include "vcl/qt/surface/GrowingRegion.h"
#include "vcl/qt/surface/SurfaceOutput.h"

#include <QRegion>

class QRect;
class QWidget;

namespace Vcl {

class TWindowSurface;

class TRepaintOutput final : public TSurfaceOutput {
public:
    // `dirty`: what Qt's copy of the window may already lack.
    explicit TRepaintOutput(TWindowSurface& surface, const QRegion& dirty = QRegion());

    bool PresentsItself() const override { return false; }
    bool Retired() const override { return false; }
    void Filled(std::span<const TFill> drawn, const TRect& shown) override;
    // While a repaint is pending: its UpdateRequest reaches the surface's
    // filter, which ends the run, before the repaint is due.
    bool TakesRuns() const override { return RepaintPending_; }
    void Painted(const QRegion& area) override;
    void RepaintDue() override;
    void ShownOrHidden() override;
    void Resized(const QSize& client) override;
    void Exposed() override;

private:
    void Repaint(const QRect& area);
    void CheckHeldBack() const;

    TWindowSurface& Surface_;
    QWidget& Window_;
    // Set while a repaint asked for by a fill is still to come; the areas
    // drawn since then are held back until it does.
    bool RepaintPending_ = false;
    TGrowingRegion HeldBack_;
    QRegion Dirty_;
};

} // namespace Vcl
