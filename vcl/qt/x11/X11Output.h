#pragma once
// Shows a window surface through the X server itself (TX11Presenter), on a
// native window beneath the controls (TCanvasWindow): when control goes back
// to the event loop, what the batch drew goes straight to the screen, and the
// window is not repainted at all. Qt keeps no copy of the canvas; what the
// server loses of it is shown again from the surface's image.
//
// Under a control the form is still Qt's to paint, the surface's pixels
// beneath the control's. Qt's copy of those lags behind where anything was
// drawn while the window was not exposed (minimised), so before Qt shows that
// copy again (the window is restored, mapped) those areas are repainted from
// the image first.
//
// Until the canvas has a native window on the screen (the form not yet shown,
// or hidden, or covered by its controls whole), Qt paints the form, and the
// fills go to a repaint output of its own. The presenter is made once the
// native window exists; if the server's pixels are not laid out as the
// image's, it declines, the canvas goes and the output retires for good.

#include "vcl/core/ScrollStep.h"
#include "vcl/qt/surface/GrowingRegion.h"
#include "vcl/qt/surface/RepaintOutput.h"
#include "vcl/qt/surface/SurfaceOutput.h"

#include <QObject>
#include <QPointer>
#include <QRegion>

#include <memory>
#include <vector>

namespace Vcl {

class TCanvasWindow;
class TWindowSurface;
class TX11Presenter;

class TX11Output final : public QObject, public TSurfaceOutput {
public:
    // Whether Qt shows its windows through an X server that this can use.
    static bool RunsHere();

    explicit TX11Output(TWindowSurface& surface);
    ~TX11Output() override;
    TX11Output(const TX11Output&) = delete;
    TX11Output& operator=(const TX11Output&) = delete;

    bool PresentsItself() const override;
    bool Retired() const override { return Retired_; }
    void Filled(std::span<const TFill> drawn, const TRect& shown) override;
    // A batch is shown as control returns to the event loop, after the run
    // is ended; Qt's repaints take runs while a repaint is pending.
    bool TakesRuns() const override { return PresentsItself() || QtPaints_.TakesRuns(); }
    void Painted(const QRegion& area) override;
    void RepaintDue() override;
    void ShownOrHidden() override;
    void Resized(const QSize& client) override;
    void Exposed() override;

private:
    bool Presents();
    void Retire();
    void PresentBatch();
    void DropBatch();
    void ShowOnCanvas(const QRegion& area);

    TWindowSurface& Surface_;
    QWidget& Window_;
    // Where the presenter shows the canvas; a child of the window, gone once
    // retired.
    QPointer<TCanvasWindow> Canvas_;
    std::unique_ptr<TX11Presenter> Presenter_;
    bool PresenterAsked_ = false; // made at most once per native window
    bool ShownOnReturn_ = false; // connected to the event loop's turns
    bool Retired_ = false;
    // The fills of the batch under way as drawn and the area they cover of the
    // window, until shown.
    static constexpr std::size_t MostBatchFills = 4096;
    std::vector<TFill> Batch_;
    TGrowingRegion BatchArea_;
    bool BatchTooLong_ = false; // fills beyond MostBatchFills were not kept
    // Under the controls: shown by the presenter while the window was not
    // exposed, so dirty in Qt's copy of the window.
    QRegion Dirty_;
    // While the canvas cannot be shown.
    TRepaintOutput QtPaints_;
};

} // namespace Vcl
