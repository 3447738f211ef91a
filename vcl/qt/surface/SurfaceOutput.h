#pragma once
// How a window surface's drawing reaches the screen. The surface keeps the
// image, what was drawn on it and the scale; its output shows what each draw
// changed and keeps whatever that way of showing needs. Two outputs exist:
// Qt's repaints (TRepaintOutput), which work everywhere, and on X11 the X
// server itself (TX11Output), which shows each batch without a repaint.
//
// The surface hands its output the window's events as its filter sees them,
// before the window acts on them.

#include "vcl/core/Graphics.h"
#include "vcl/core/ScrollStep.h"

#include <cstdint>
#include <span>

class QRegion;
class QSize;

namespace Vcl {

class TSurfaceOutput {
public:
    virtual ~TSurfaceOutput() = default;

    // Whether drawing reaches the screen without Qt's repaints.
    virtual bool PresentsItself() const = 0;
    // Whether it has given up on this window for good; the surface then goes
    // over to Qt's repaints.
    virtual bool Retired() const = 0;

    // The canvas drew the fills `drawn`, in the order drawn (canvas pixels,
    // as drawn: a fill may reach beyond the client area or lie wholly outside
    // it), and the surface's image holds their pixels where they are `shown`,
    // the part inside the client area (empty where there is none). `shown` is
    // one rectangle: either a single fill is told, or a run of bars that each
    // lie inside the client area, span the same rows and meet or overlap the
    // columns of those before them, told at once when the run ends (at the
    // latest before the surface handles any event of the window or paints).
    virtual void Filled(std::span<const TFill> drawn, const TRect& shown) = 0;
    // Whether, after the fill just told, the bars that follow it may be told
    // as a run: the output needs nothing of them before the surface handles
    // an event of the window or paints, or before the output ends the run
    // itself (TWindowSurface::EndRun).
    virtual bool TakesRuns() const = 0;
    // The window painted `area` (canvas pixels) from the image: Qt's copy of
    // the window has it now.
    virtual void Painted(const QRegion& area) = 0;

    // A repaint the window was asked for is due (its UpdateRequest).
    virtual void RepaintDue() = 0;
    // The window was shown or hidden: Qt may have dropped what it was asked.
    virtual void ShownOrHidden() = 0;
    // The window now has a client area of `client`; the image is cleared
    // outside it.
    virtual void Resized(const QSize& client) = 0;
    // The window's native window was exposed: Qt is about to show its own copy
    // of the window, without painting.
    virtual void Exposed() = 0;
};

} // namespace Vcl
