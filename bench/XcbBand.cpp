// The floors for the scrolling CPU figure: raw xcb clients that do the least
// a program showing the scrolling band can do. Each maps a window of the
// program's size, position and title (from its layout) and every 30 ms moves
// the band (the quiet zone and the elements of the initial pattern) one pixel
// further left:
//
//   upcbars_xcb_band          writes the band into shared memory and puts it on
//                             the window with MIT-SHM, every tick
//   upcbars_xcb_band --copy   puts the band on the window once, then has the
//                             server copy it one pixel left within the window,
//                             every tick: the least any client could send
//   upcbars_xcb_band --tile   has the server draw the band 8 rows high into a
//                             pixmap once, then fill the band's rectangle
//                             from it as a tile, one pixel further left every
//                             tick: as little sent, and the least the server
//                             does, writing the band's pixels from the same few
//                             rows, as the program's own scroll step does
//   upcbars_xcb_band --tile PATTERN
//                             the same with PATTERN in the pattern field rather
//                             than the layout's text, drawn as the program
//                             draws it (up to its first character outside
//                             1-4, at most 95 elements), past the window's
//                             right edge if it is long enough
//
// Both run until they are terminated.

#include "bench/BandPixels.h"
#include "bench/ProgramLayout.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using namespace Bench;

constexpr auto Interval = std::chrono::milliseconds(30);

} // namespace

int main(int argc, char** argv)
{
    const bool copy = argc == 2 && std::strcmp(argv[1], "--copy") == 0;
    const bool tile = (argc == 2 || argc == 3) && std::strcmp(argv[1], "--tile") == 0;
    if (argc > 3 || (argc >= 2 && !copy && !tile)) {
        std::fprintf(stderr, "usage: %s [--copy | --tile [PATTERN]]\n", argv[0]);
        return 2;
    }
    const std::string_view pattern = argc == 3 ? Barcode::DrawnElements(argv[2]) : BandPattern();
    const TControlLayout& form = ProgramLayout().Form;
    const int bandWidth = BandWidth(pattern);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(form.Left),
                      static_cast<std::int16_t>(form.Top), static_cast<std::uint16_t>(form.Width),
                      static_cast<std::uint16_t>(form.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(form.Text.size()), form.Text.data());
    xcb_map_window(c, window);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // A copy within the window asks for no exposure of what it could not copy.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);

    const std::size_t bytes = static_cast<std::size_t>(bandWidth) * BandHeight * sizeof(std::uint32_t);
    const int segment = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment < 0) {
        std::perror("shmget");
        return 1;
    }
    auto* pixels = static_cast<std::uint32_t*>(shmat(segment, nullptr, 0));
    shmctl(segment, IPC_RMID, nullptr); // gone once both sides detach
    if (pixels == reinterpret_cast<void*>(-1)) {
        std::perror("shmat");
        return 1;
    }
    const xcb_shm_seg_t shared = xcb_generate_id(c);
    xcb_shm_attach(c, shared, static_cast<std::uint32_t>(segment), 0);
    xcb_flush(c);

    const auto put = [&](int x) {
        xcb_shm_put_image(c, window, gc, static_cast<std::uint16_t>(bandWidth), BandHeight, 0, 0,
                          static_cast<std::uint16_t>(bandWidth), BandHeight, static_cast<std::int16_t>(x), BandTop,
                          screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shared, 0);
    };
    // The tile: the band's first rows, as many as the program's tile has.
    constexpr int TileRows = 8;
    const xcb_pixmap_t tilePixmap = xcb_generate_id(c);
    const xcb_gcontext_t tileGc = xcb_generate_id(c);
    if (tile) {
        xcb_create_pixmap(c, screen->root_depth, tilePixmap, window, static_cast<std::uint16_t>(bandWidth), TileRows);
        const std::uint32_t tiled[] = {XCB_FILL_STYLE_TILED, tilePixmap, noExposures};
        xcb_create_gc(c, tileGc, window, XCB_GC_FILL_STYLE | XCB_GC_TILE | XCB_GC_GRAPHICS_EXPOSURES, tiled);
    }
    int start = ScrollStart;
    bool drawn = false;
    auto next = std::chrono::steady_clock::now() + Interval;
    for (;;) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
        pollfd watched{xcb_get_file_descriptor(c), POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(std::max<long long>(0, wait.count() + 1))) > 0) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                // The window's contents are the server's to keep in --copy:
                // what it loses is put there again.
                if ((event->response_type & 0x7F) == XCB_EXPOSE)
                    drawn = false;
                std::free(event);
            }
            if (xcb_connection_has_error(c))
                return 0; // the server went away: the measurement is over
        }
        if (std::chrono::steady_clock::now() < next)
            continue;
        next += Interval;
        if (tile) {
            if (!drawn) {
                // Drawn by the server from the band's runs of one colour, as
                // the program draws its tile from its fills.
                DrawBand(pixels, pattern);
                for (int x = 0; x < bandWidth;) {
                    int end = x + 1;
                    while (end < bandWidth && pixels[end] == pixels[x])
                        ++end;
                    const xcb_rectangle_t run{static_cast<std::int16_t>(x), 0, static_cast<std::uint16_t>(end - x),
                                              TileRows};
                    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &pixels[x]);
                    xcb_poly_fill_rectangle(c, tilePixmap, gc, 1, &run);
                    x = end;
                }
                drawn = true;
            }
            const std::uint32_t origin[] = {static_cast<std::uint32_t>(start), BandTop};
            xcb_change_gc(c, tileGc, XCB_GC_TILE_STIPPLE_ORIGIN_X | XCB_GC_TILE_STIPPLE_ORIGIN_Y, origin);
            const xcb_rectangle_t band{static_cast<std::int16_t>(std::max(0, start)), BandTop,
                                       static_cast<std::uint16_t>(bandWidth + std::min(0, start)), BandHeight};
            xcb_poly_fill_rectangle(c, window, tileGc, 1, &band);
        } else if (!copy) {
            DrawBand(pixels);
            put(std::max(0, start));
        } else if (!drawn) {
            DrawBand(pixels);
            put(start);
            drawn = true;
        } else {
            xcb_copy_area(c, window, window, gc, static_cast<std::int16_t>(start + 1), BandTop,
                          static_cast<std::int16_t>(start), BandTop, static_cast<std::uint16_t>(bandWidth), BandHeight);
        }
        xcb_flush(c);
        if (start > 0)
            --start;
    }
}
