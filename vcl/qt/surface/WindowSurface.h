#pragma once
// The paint device behind a form's canvas: an image of the client area in
// device pixels that keeps everything drawn on it. A draw touches only its own
// pixels, and the surface's output shows just those: through Qt's repaints
// (TRepaintOutput), where the window's paint handler copies the image where
// something was drawn (or writes a run of bars not yet written into the image
// straight into Qt's) and fills the background elsewhere, or on X11 through
// the X server itself (TX11Output). Nothing is erased before a draw, and a
// resize keeps what was drawn wherever the window still covers it.
//
// The output is picked once, as the surface is made, by whoever makes it (the
// form: the X11 one where Qt shows windows through an X server, since its
// canvas window has to lie beneath the controls before the form is first
// shown); Qt's repaints when it picks none. Should that output retire (the
// server's pixels are not laid out as the image's, which it learns once the
// native window exists), the surface goes over to Qt's repaints for good.
//
// What the window no longer covers when it shrinks is forgotten: uncovered
// again, it shows the background, as a part never drawn on does.

#include "vcl/core/Graphics.h"
#include "vcl/core/ScrollStep.h"
#include "vcl/qt/surface/GrowingRegion.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;
class QWindow;

namespace Vcl {

class TSurfaceOutput;

// Watches its window to learn when the scale factor may have changed, so that
// a draw need not ask the window for it, and to hand its output the window's
// events.
class TWindowSurface : public QObject, public TPaintDevice {
public:
    // Makes the output the surface starts with; null for Qt's repaints.
    using TMakeOutput = std::function<std::unique_ptr<TSurfaceOutput>(TWindowSurface& surface)>;

    TWindowSurface(QWidget& window, const TMakeOutput& makeOutput);
    ~TWindowSurface() override;
    TWindowSurface(const TWindowSurface&) = delete;
    TWindowSurface& operator=(const TWindowSurface&) = delete;

    // The client area, in the canvas's pixels.
    int Width() const override;
    int Height() const override;
    void FillRect(const TRect& rect, TColor color) override;
    // Hands the output every fill as drawn, before it is cut to the client
    // area, so that it can tell a scroll step wherever the drawing stands.
    // A bar that continues the run of bars before it (one colour, inside the
    // client area, the same rows, meeting or overlapping their columns) is
    // only held: the output is told of the run's bars at once as it ends.
    void Rectangle(const TRect& rect, TColor pen, TColor brush) override;
    // Tells the output of the bars of the run under way, if any. Every other
    // call that draws, reads what was drawn or paints, and every event of the
    // window, ends it first; an output that shows a batch on its own, outside
    // those, ends it before it does.
    void EndRun()
    {
        if (RunOpen_)
            HandOverRun();
    }

    // Device pixels per canvas pixel, a whole number: the image's once there
    // is one, otherwise the screen's.
    int Scale() const;
    // Null until the first draw; transparent wherever nothing was drawn.
    // The fills of a batch are held back and written in bands of rows the
    // first time the image is read after them; of a band of bars drawn
    // again and again, the rows below the first are copied only then.
    const QImage& Image() const;
    // Every canvas pixel drawn on so far.
    const QRegion& Drawn()
    {
        EndRun();
        return Drawn_.Region();
    }
    // Paints a part of the client area (canvas pixels): the drawn pixels as
    // they are, the window's background wherever nothing was drawn.
    void Paint(QPainter& painter, const QRegion& area);
    // Whether drawing goes to the screen through the X server rather than
    // through Qt's repaints; known once the window has been shown.
    bool PresentsItself() const;

    // For the outputs: the window drawn on, and whether its native window is
    // on the screen now.
    QWidget& Window() const { return Window_; }
    bool WindowExposed() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSurfaceOutput& Output();
    int WindowScale() const;
    // Makes sure the image holds `rect`; the test is made here, once a bar,
    // and Grow called only when it fails. A non-zero ImageScale_ means there
    // is an image.
    void Reserve(const TRect& rect)
    {
        if (KnownScale_ == 0 || KnownScale_ != ImageScale_ || rect.Right > ImageArea_.width() ||
            rect.Bottom > ImageArea_.height())
            Grow(rect);
    }
    void Grow(const TRect& rect);
    void Fill(TSurfaceOutput& output, const TFill& drawn, const TRect& shown);
    void DrawRectangle(const TRect& rect, TColor pen, TColor brush);
    bool ContinuesRun(const TRect& rect) const;
    void HandOverRun();
    void WritePending() const;
    QRect WriteHeldRun(QPainter& painter, const QRegion& area);
    // Whatever the canvas draws is opaque. Only system colours need the
    // palette; the others are worked out here, without a call, once a bar.
    std::uint32_t PixelOf(TColor color) const
    {
        if ((color & clSystemColor) != 0)
            return SystemPixelOf(color);
        return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    }
    std::uint32_t SystemPixelOf(TColor color) const;
    std::uint32_t* Pixels();
    std::ptrdiff_t Stride() const;
    void ClearOutside(const QSize& client);
    void WatchNative();
    // A native window, once watched, stays the window's until it is
    // destroyed, which clears Native_: the window need not be asked at
    // every fill.
    void WatchNativeOnce()
    {
        if (Native_.isNull())
            WatchNative();
    }
    void CheckImage() const;

    QWidget& Window_;
    mutable QImage Image_;
    mutable TPendingFills Pending_; // device pixels of Image_
    int ImageScale_ = 0;
    QSize ImageArea_; // canvas pixels the image covers
    int KnownScale_ = 0; // the window's scale as last asked; 0 once it may have changed
    mutable TGrowingRegion Drawn_;
    QPointer<QWindow> Native_;
    std::unique_ptr<TSurfaceOutput> Output_;
    // The run of bars under way: open after a bar inside the client area, of
    // a colour that is not a system colour, was told to the output. The bars
    // that continue it are held in Pending_ and kept here, as drawn, until
    // the run ends; [RunLeft_, RunRight_) x [RunTop_, RunBottom_) is the
    // columns they cover (the told bar's before the first of them), and
    // RunImageRight_ the image's width when the run opened.
    static constexpr std::size_t MostRunFills = TPendingFills::MostFills;
    bool RunOpen_ = false;
    int RunTop_ = 0;
    int RunBottom_ = 0;
    int RunLeft_ = 0;
    int RunRight_ = 0;
    int RunImageRight_ = 0;
    std::vector<TFill> RunFills_;
};

} // namespace Vcl
