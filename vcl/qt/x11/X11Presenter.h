#pragma once
// Brings what a form draws to the screen through the X server itself:
// straight onto the window, beneath its controls, with no repaint in between,
// so a tick's drawing costs the server a copy and nothing more.
//
// Each batch of fills is drawn by the server into a pixmap, from the fills
// themselves (solid rectangles) and beyond the window's edges as far as the
// window is wide and high (while that is at most twice the window's pixels),
// and from there it is copied onto the window; a band of bars (every fill
// spanning the same rows) is drawn a few rows high instead, and the window's
// rows are filled with it as a tile. When a
// batch is the last one moved (a scroll step draws the same rectangles one
// pixel further left; FindScrollStep tells, from the fills as drawn, before
// they were cut to the window), the pixels it needs are in that pixmap already,
// even those it brings in across an edge, so only the copy is sent. No pixel
// of a batch passes through the program.
//
// Why it declines a window or a batch, it says on the logging category
// "upcbars.surface.x11", quiet unless asked for
// (QT_LOGGING_RULES="upcbars.surface.x11.debug=true").

#include "vcl/core/ScrollStep.h"

#include <QPoint>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QWidget;

namespace Vcl {

class TX11Presenter {
public:
    // Whether Qt shows windows through an X server that a presenter can use.
    static bool RunsHere();
    // Null unless Qt shows the window on an X server whose pixels have the
    // layout of the surface's image (32-bit true colour, whole words, the
    // machine's byte order).
    static std::unique_ptr<TX11Presenter> ForWindow(QWidget& window);
    ~TX11Presenter();
    TX11Presenter(const TX11Presenter&) = delete;
    TX11Presenter& operator=(const TX11Presenter&) = delete;

    // The native window it draws on; the window may be created anew.
    std::uintptr_t Window() const;

    // Shows one batch on the window, except where `covered` (the controls)
    // lies: `fills` in the order drawn, not cut to the window, which cover
    // `area` of it, at `scale` device pixels per canvas pixel. False when it
    // cannot go through the pixmap (too large for the server, or for X's
    // 16-bit coordinates), so that it has to be shown another way.
    bool Present(int scale, const std::vector<TFill>& fills, const QRegion& area, const QRegion& covered);
    // Shows a part of the window again, canvas pixels at `scale`: `drawn`
    // from the image, `background` in that pixel value. The last batch stays
    // where the next may find it.
    void Show(const QImage& image, int scale, const QRegion& drawn, const QRegion& background,
              std::uint32_t backgroundPixel);
    // The pixmap no longer holds the last batch as the next may find it
    // (the window was resized or hidden, or a batch went unshown): the next
    // is no scroll step.
    void DropLastBatch();

    struct TConnection;

private:
    TX11Presenter(std::unique_ptr<TConnection> x11, QWidget& window);
    bool Reserve(std::uint32_t& pixmap, QSize& size, const QSize& device);
    static QRect Covered(const std::vector<TFill>& fills, const QRect& reach);
    bool RenderFrame(const std::vector<TFill>& fills, int scale, const QRect& covered, bool band);
    void PutRows(std::uint32_t drawable, const QImage& image, const QRect& device, QPoint at);
    void ShowFromServer(const QRegion& area, int scale);

    std::unique_ptr<TConnection> X11_;
    QWidget& Window_;
    // The last batch shown, the canvas point whose pixels sit at the top-left
    // corner of the pixmap that holds it and how much of the drawing it holds
    // from there: the frame, or the tile when the batch is a band.
    std::vector<TFill> LastFills_; // empty when the pixmap holds none the next may find
    QPoint FrameOrigin_;
    QSize FrameCovers_; // canvas pixels
    int FrameScale_ = 0;
    bool FrameIsTile_ = false;
    QSize FrameSize_; // device pixels
    QSize TileSize_; // device pixels
    std::vector<std::uint32_t> Staging_;
};

} // namespace Vcl
