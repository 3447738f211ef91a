#include "vcl/qt/x11/X11Presenter.h"

#include "vcl/core/Assert.h"

#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QWidget>

#if VCL_X11_PRESENTER && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#endif

namespace Vcl {

namespace {

// Why the drawing does or does not go straight through the X server. Quiet
// unless asked for: QT_LOGGING_RULES="upcbars.surface.x11.debug=true".
Q_LOGGING_CATEGORY(X11SurfaceLog, "upcbars.surface.x11", QtInfoMsg)

} // namespace

#if VCL_X11_PRESENTER && QT_CONFIG(xcb)

// Qt's own connection: requests on it reach the server in order with Qt's
// own painting, so a repaint by Qt and a batch shown here never overtake
// each other.
struct TX11Presenter::TConnection {
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Window = 0;
    std::uint8_t Depth = 0;
    xcb_gcontext_t Gc = 0;
    xcb_pixmap_t Frame = 0;
    // A band's one row, a few rows high, and what fills the window with it.
    xcb_gcontext_t TileGc = 0;
    xcb_pixmap_t Tile = 0;
    std::size_t MostRequestBytes = 0;
};

namespace {

// X coordinates and sizes are 16-bit.
constexpr int MostX11Extent = std::numeric_limits<std::int16_t>::max();
// The band at scale 1 goes in one request.
constexpr std::size_t MostStagingBytes = 512 * 1024;
// Rectangles of one fill request, well inside any server's request length.
constexpr std::size_t MostRectsARequest = 4096;
// Device rows of a band's tile: the server writes the window's rows from it
// in as many pieces as the band has rows over these (bench/PERFORMANCE.md).
constexpr int TileRows = 8;

template <class T>
struct TFreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <class T>
using TReply = std::unique_ptr<T, TFreeReply<T>>;

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id, std::uint8_t& depth)
{
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == id) {
                    depth = d.data->depth;
                    return v.data;
                }
    return nullptr;
}

bool WholeWordPixels(const xcb_setup_t* setup, std::uint8_t depth)
{
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            return f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    return false;
}

// The surface's pixels are 0xAARRGGBB words in the machine's byte order;
// what keeps the server's from being laid out so, or nothing.
QString UnlikeImage(const xcb_setup_t* setup, const xcb_visualtype_t* visual, std::uint8_t depth)
{
    if (!visual)
        return QStringLiteral("the server lists no visual of the window");
    if (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF || (depth != 24 && depth != 32))
        return QStringLiteral("its visual is not 32-bit true colour as the image's pixels are "
                              "(class %1, depth %2, red %3, green %4, blue %5)")
            .arg(visual->_class)
            .arg(depth)
            .arg(visual->red_mask, 0, 16)
            .arg(visual->green_mask, 0, 16)
            .arg(visual->blue_mask, 0, 16);
    if (!WholeWordPixels(setup, depth))
        return QStringLiteral("the server keeps pixels of depth %1 in other than whole 32-bit words").arg(depth);
    const bool serverLittle = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (serverLittle != (std::endian::native == std::endian::little))
        return QStringLiteral("the server's byte order (%1 first) is not this machine's")
            .arg(serverLittle ? QStringLiteral("least significant") : QStringLiteral("most significant"));
    return {};
}

// For debug builds' checks only: what `fills` cover of `within`.
[[maybe_unused]] QRegion AreaOf(const std::vector<TFill>& fills, const QRect& within)
{
    QRegion area;
    for (const TFill& fill : fills)
        area +=
            QRect(QPoint(fill.Rect.Left, fill.Rect.Top), QPoint(fill.Rect.Right - 1, fill.Rect.Bottom - 1)) & within;
    return area;
}

// `fill` cut to `within`, empty where nothing of it is left; any coordinates.
QRect Within(const TFill& fill, const QRect& within)
{
    const int left = std::max(fill.Rect.Left, within.left());
    const int top = std::max(fill.Rect.Top, within.top());
    const int right = std::min(fill.Rect.Right, within.right() + 1);
    const int bottom = std::min(fill.Rect.Bottom, within.bottom() + 1);
    return right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
}

// Whether every fill spans the same rows: then each column of the batch is
// one colour from its top to its bottom, and one row of it holds it all.
bool OneBand(const std::vector<TFill>& fills)
{
    return std::all_of(fills.begin(), fills.end(), [&](const TFill& fill) {
        return fill.Rect.Top == fills.front().Rect.Top && fill.Rect.Bottom == fills.front().Rect.Bottom;
    });
}

// How far beyond the window, each way, a batch is drawn into the pixmap: as
// far as the window is wide and high, so that a step brings into the window
// what the pixmap holds already, for as many steps as the window is wide.
QRect Reach(const QRect& client)
{
    const auto clamp = [](std::int64_t value) {
        return static_cast<int>(std::clamp<std::int64_t>(value, -MostX11Extent, MostX11Extent));
    };
    const std::int64_t w = client.width(), h = client.height();
    return QRect(QPoint(clamp(client.left() - w), clamp(client.top() - h)),
                 QPoint(clamp(client.right() + w), clamp(client.bottom() + h)));
}

std::int16_t Coordinate(int value) { return static_cast<std::int16_t>(value); }
std::uint16_t Extent(int value) { return static_cast<std::uint16_t>(value); }

} // namespace

namespace {

// Qt's connection to the X server, or null with the reason.
xcb_connection_t* QtConnection(const char*& whyNot)
{
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!native || !native->connection()) {
        whyNot = "Qt shows its windows through no X server";
        return nullptr;
    }
    if (xcb_connection_has_error(native->connection())) {
        whyNot = "Qt's connection to the X server has failed";
        return nullptr;
    }
    return native->connection();
}

} // namespace

bool TX11Presenter::RunsHere()
{
    const char* whyNot = nullptr;
    if (QtConnection(whyNot))
        return true;
    qCDebug(X11SurfaceLog, "Qt paints the form: %s (platform %s)", whyNot,
            qUtf8Printable(QGuiApplication::platformName()));
    return false;
}

std::unique_ptr<TX11Presenter> TX11Presenter::ForWindow(QWidget& window)
{
    const char* whyNot = nullptr;
    xcb_connection_t* c = QtConnection(whyNot);
    if (!c) {
        qCDebug(X11SurfaceLog, "the X server does not show the canvas, Qt paints the form: %s", whyNot);
        return nullptr;
    }
    auto x11 = std::make_unique<TConnection>();
    x11->Connection = c;
    x11->Window = static_cast<xcb_window_t>(window.winId());

    const TReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, x11->Window), nullptr));
    if (!attributes) {
        qCDebug(X11SurfaceLog,
                "the X server does not show window 0x%x, Qt paints the form: the server did not "
                "describe it",
                x11->Window);
        return nullptr;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual, x11->Depth);
    if (const QString unlike = UnlikeImage(setup, visual, x11->Depth); !unlike.isEmpty()) {
        qCDebug(X11SurfaceLog, "the X server does not show window 0x%x, Qt paints the form: %s", x11->Window,
                qUtf8Printable(unlike));
        return nullptr;
    }
    qCDebug(X11SurfaceLog, "the X server shows window 0x%x, depth %d, as the image's pixels", x11->Window, x11->Depth);

    x11->Gc = xcb_generate_id(c);
    // The source is always a pixmap, complete by definition: nothing to expose.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, x11->Gc, x11->Window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    x11->TileGc = xcb_generate_id(c);
    const std::uint32_t tiled[] = {XCB_FILL_STYLE_TILED, noExposures};
    xcb_create_gc(c, x11->TileGc, x11->Window, XCB_GC_FILL_STYLE | XCB_GC_GRAPHICS_EXPOSURES, tiled);
    x11->MostRequestBytes = std::size_t{xcb_get_maximum_request_length(c)} * 4;
    return std::unique_ptr<TX11Presenter>(new TX11Presenter(std::move(x11), window));
}

TX11Presenter::TX11Presenter(std::unique_ptr<TConnection> x11, QWidget& window) : X11_(std::move(x11)), Window_(window)
{
}

TX11Presenter::~TX11Presenter()
{
    // Once Qt has closed its connection the server has freed these itself.
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!native || native->connection() != X11_->Connection)
        return;
    if (X11_->Frame)
        xcb_free_pixmap(X11_->Connection, X11_->Frame);
    if (X11_->Tile)
        xcb_free_pixmap(X11_->Connection, X11_->Tile);
    xcb_free_gc(X11_->Connection, X11_->Gc);
    xcb_free_gc(X11_->Connection, X11_->TileGc);
    xcb_flush(X11_->Connection);
}

std::uintptr_t TX11Presenter::Window() const { return X11_->Window; }

void TX11Presenter::DropLastBatch() { LastFills_.clear(); }

// Makes `pixmap` (of `size`) at least `device` in size, keeping what it
// holds when it is large enough. False when the server cannot make one.
bool TX11Presenter::Reserve(std::uint32_t& pixmap, QSize& size, const QSize& device)
{
    xcb_connection_t* c = X11_->Connection;
    if (pixmap && device.width() <= size.width() && device.height() <= size.height())
        return true;
    // Only as large as the largest batch so far: the server holds it for as
    // long as the window lives, at every scale factor.
    const QSize larger = size.expandedTo(device).boundedTo(QSize(MostX11Extent, MostX11Extent));
    if (pixmap)
        xcb_free_pixmap(c, pixmap);
    pixmap = xcb_generate_id(c);
    // A window-sized pixmap may not fit the server's memory: ask, once per size.
    const TReply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_create_pixmap_checked(c, X11_->Depth, pixmap, X11_->Window, Extent(larger.width()),
                                                       Extent(larger.height()))));
    if (error) {
        qCDebug(X11SurfaceLog,
                "the server made no pixmap of %d x %d for a batch (error %d): its pixels go "
                "straight onto the window",
                larger.width(), larger.height(), error->error_code);
        pixmap = 0;
        size = QSize();
        return false;
    }
    size = larger;
    return true;
}

// What of `reach` the fills cover, as one rectangle.
QRect TX11Presenter::Covered(const std::vector<TFill>& fills, const QRect& reach)
{
    QRect covered;
    for (const TFill& fill : fills)
        covered |= Within(fill, reach);
    return covered;
}

// The batch's fills drawn by the server into a pixmap over `covered` (canvas
// pixels), in the order drawn and one request for each run of one colour: the
// pixels the surface's image has where the batch lies, and beyond the
// window's edges what steps of the same drawing will bring into it. Nothing
// of the image passes through the program.
//
// A band (every fill spanning the same rows) is drawn a few rows high into
// the tile, from which the server fills the window's rows: it writes each
// row of the window from the same few rows of the tile, where a copy reads
// as many pixels as it writes (bench/PERFORMANCE.md). Other batches are drawn
// whole into the frame, and copied from there.
bool TX11Presenter::RenderFrame(const std::vector<TFill>& fills, int scale, const QRect& covered, bool band)
{
    const int rows = band ? std::min(TileRows, covered.height() * scale) : covered.height() * scale;
    const QSize device(covered.width() * scale, rows);
    if (band ? !Reserve(X11_->Tile, TileSize_, device) : !Reserve(X11_->Frame, FrameSize_, device))
        return false;
    xcb_connection_t* c = X11_->Connection;
    const xcb_pixmap_t target = band ? X11_->Tile : X11_->Frame;
    std::vector<xcb_rectangle_t> rects;
    std::uint32_t pixel = 0;
    const auto send = [&] {
        if (rects.empty())
            return;
        xcb_change_gc(c, X11_->Gc, XCB_GC_FOREGROUND, &pixel);
        xcb_poly_fill_rectangle(c, target, X11_->Gc, static_cast<std::uint32_t>(rects.size()), rects.data());
        rects.clear();
    };
    for (const TFill& fill : fills) {
        const QRect part = Within(fill, covered);
        if (part.isEmpty())
            continue;
        if (fill.Pixel != pixel || rects.size() == MostRectsARequest)
            send();
        pixel = fill.Pixel;
        const QPoint at = (part.topLeft() - covered.topLeft()) * scale;
        rects.push_back({Coordinate(at.x()), Coordinate(band ? 0 : at.y()), Extent(part.width() * scale),
                         Extent(band ? rows : part.height() * scale)});
    }
    send();
    // The server may keep a copy of a GC's tile: it is set again once redrawn.
    if (band)
        xcb_change_gc(c, X11_->TileGc, XCB_GC_TILE, &X11_->Tile);
    FrameOrigin_ = covered.topLeft();
    FrameCovers_ = covered.size();
    FrameScale_ = scale;
    FrameIsTile_ = band;
    return true;
}

// Puts the image's `device` rectangle at `at` in `drawable`, in as few
// requests as the server and the staging buffer allow.
void TX11Presenter::PutRows(std::uint32_t drawable, const QImage& image, const QRect& device, QPoint at)
{
    VCL_ASSERT(image.rect().contains(device), "the rows put lie inside the image");
    xcb_connection_t* c = X11_->Connection;
    const int width = device.width();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    // A put request carries a 24-byte header and at most MostRequestBytes in
    // all; smaller ones keep the rows copied for it, which the program holds
    // on to, to a few hundred kilobytes at any scale.
    const std::size_t requestBytes = std::min(X11_->MostRequestBytes - 24, MostStagingBytes);
    const int rowsPerRequest = static_cast<int>(std::max<std::size_t>(1, requestBytes / rowBytes));
    for (int y = 0; y < device.height(); y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, device.height() - y);
        Staging_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row)
            std::memcpy(Staging_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                        image.constScanLine(device.top() + y + row) + static_cast<std::ptrdiff_t>(device.left()) * 4,
                        rowBytes);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, X11_->Gc, Extent(width), Extent(rows), Coordinate(at.x()),
                      Coordinate(at.y() + y), 0, X11_->Depth,
                      static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)),
                      reinterpret_cast<const std::uint8_t*>(Staging_.data()));
    }
}

// Shows `area` (canvas pixels) of the batch from what the pixmaps hold.
void TX11Presenter::ShowFromServer(const QRegion& area, int scale)
{
    if (FrameIsTile_) {
        // The tile's first column is the canvas column FrameOrigin_.x; any of
        // its rows is every row of the band.
        const std::uint32_t origin[] = {static_cast<std::uint32_t>(FrameOrigin_.x() * scale),
                                        static_cast<std::uint32_t>(FrameOrigin_.y() * scale)};
        xcb_change_gc(X11_->Connection, X11_->TileGc, XCB_GC_TILE_STIPPLE_ORIGIN_X | XCB_GC_TILE_STIPPLE_ORIGIN_Y,
                      origin);
        std::vector<xcb_rectangle_t> rects;
        for (const QRect& part : area) {
            VCL_ASSERT(part.left() >= FrameOrigin_.x() && part.right() < FrameOrigin_.x() + FrameCovers_.width(),
                       "a fill from the tile takes only the columns it holds");
            rects.push_back({Coordinate(part.left() * scale), Coordinate(part.top() * scale),
                             Extent(part.width() * scale), Extent(part.height() * scale)});
        }
        xcb_poly_fill_rectangle(X11_->Connection, X11_->Window, X11_->TileGc, static_cast<std::uint32_t>(rects.size()),
                                rects.data());
        return;
    }
    for (const QRect& part : area) {
        const QPoint source = (part.topLeft() - FrameOrigin_) * scale;
        VCL_ASSERT(QRect(QPoint(0, 0), FrameSize_).contains(QRect(source, part.size() * scale)),
                   "a copy takes only what the pixmap holds");
        xcb_copy_area(X11_->Connection, X11_->Frame, X11_->Window, X11_->Gc, Coordinate(source.x()),
                      Coordinate(source.y()), Coordinate(part.left() * scale), Coordinate(part.top() * scale),
                      Extent(part.width() * scale), Extent(part.height() * scale));
    }
}

void TX11Presenter::Show(const QImage& image, int scale, const QRegion& drawn, const QRegion& background,
                         std::uint32_t backgroundPixel)
{
    xcb_connection_t* c = X11_->Connection;
    // Canvas pixels whose device pixels the image has and X can address.
    const QRect reachable(0, 0, std::min(image.width(), MostX11Extent) / scale,
                          std::min(image.height(), MostX11Extent) / scale);
    for (const QRect& part : drawn& reachable) {
        const QRect device(part.topLeft() * scale, part.size() * scale);
        PutRows(X11_->Window, image, device, device.topLeft());
    }
    if (!background.isEmpty()) {
        std::vector<xcb_rectangle_t> rects;
        for (const QRect& part : background& QRect(0, 0, MostX11Extent / scale, MostX11Extent / scale))
            rects.push_back({Coordinate(part.left() * scale), Coordinate(part.top() * scale),
                             Extent(part.width() * scale), Extent(part.height() * scale)});
        xcb_change_gc(c, X11_->Gc, XCB_GC_FOREGROUND, &backgroundPixel);
        xcb_poly_fill_rectangle(c, X11_->Window, X11_->Gc, static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    xcb_flush(c);
}

bool TX11Presenter::Present(int scale, const std::vector<TFill>& fills, const QRegion& area, const QRegion& covered)
{
    VCL_ASSERT(LastFills_.empty() || ((FrameIsTile_ ? X11_->Tile : X11_->Frame) && FrameScale_ > 0),
               "the last batch is in a pixmap");
    const QRect bounds = area.boundingRect();
    const QRect client(0, 0, Window_.width(), Window_.height());
    VCL_ASSERT(area == AreaOf(fills, client), "a batch's area is what its fills cover of the window");
    if (bounds.isEmpty())
        return true;
    std::optional<TScrollStep> step = scale == FrameScale_ && (FrameIsTile_ ? X11_->Tile : X11_->Frame)
                                          ? FindScrollStep(LastFills_, fills)
                                          : std::nullopt;
    // The step's pixels are all in the pixmap while the window's share of the
    // drawing stays inside what was drawn there.
    if (step && (std::abs(step->Dx) > MostX11Extent || std::abs(step->Dy) > MostX11Extent ||
                 !QRect(FrameOrigin_ + QPoint(step->Dx, step->Dy), FrameCovers_).contains(bounds)))
        step.reset();
    if (step) {
        FrameOrigin_ += QPoint(step->Dx, step->Dy);
    } else {
        LastFills_.clear();
        if ((bounds.right() + 1) * scale > MostX11Extent || (bounds.bottom() + 1) * scale > MostX11Extent) {
            qCDebug(X11SurfaceLog,
                    "a batch reaches device pixel (%d, %d), beyond X's 16-bit coordinates: its pixels "
                    "go straight onto the window as far as X reaches",
                    (bounds.right() + 1) * scale, (bounds.bottom() + 1) * scale);
            return false;
        }
        // The pixmap reaches beyond the window only as far as X can address
        // it, and holds at most twice the window's pixels: a band crossing an
        // edge needs far less, and a drawing that would need more is drawn
        // again as it moves rather than kept whole on the server.
        const QRect reach = Reach(client);
        QRect covered = Covered(fills, reach);
        if (reach.width() * scale > MostX11Extent || reach.height() * scale > MostX11Extent ||
            std::int64_t{covered.width()} * covered.height() > 2 * std::int64_t{client.width()} * client.height())
            covered = Covered(fills, client);
        if (!RenderFrame(fills, scale, covered, OneBand(fills)))
            return false;
    }
    ShowFromServer(area - covered, scale);
    xcb_flush(X11_->Connection);
    LastFills_ = fills;
    return true;
}

#else

// Built without xcb, or Qt without its X11 platform: Qt paints every window.
struct TX11Presenter::TConnection {};

bool TX11Presenter::RunsHere()
{
    qCDebug(X11SurfaceLog, "Qt paints the form: the program was built without libxcb, or Qt without X11");
    return false;
}
std::unique_ptr<TX11Presenter> TX11Presenter::ForWindow(QWidget&) { return nullptr; }
TX11Presenter::TX11Presenter(std::unique_ptr<TConnection> x11, QWidget& window) : X11_(std::move(x11)), Window_(window)
{
}
TX11Presenter::~TX11Presenter() = default;
std::uintptr_t TX11Presenter::Window() const { return 0; }
void TX11Presenter::DropLastBatch() {}
void TX11Presenter::Show(const QImage&, int, const QRegion&, const QRegion&, std::uint32_t) {}
bool TX11Presenter::Present(int, const std::vector<TFill>&, const QRegion&, const QRegion&) { return false; }

#endif

} // namespace Vcl
