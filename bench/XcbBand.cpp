// The floor for the scrolling CPU figure: a raw xcb client that does the
// least a program showing the scrolling band can do. It maps a window of the
// program's size and title and, every 30 ms, writes the 408 x 200 band (the
// quiet zone and the 16 elements of the initial pattern, one pixel further
// left each time) into shared memory and puts it on the window with MIT-SHM.
//
//   upcbars_xcb_band     runs until it is terminated

#include "bench/BandPixels.h"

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
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s\n", argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 351, 204, 1045, 644, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const std::string_view title = "Form1";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(c, window);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);

    const int segment = shmget(IPC_PRIVATE, BandWidth * BandHeight * sizeof(std::uint32_t), IPC_CREAT | 0600);
    if (segment < 0) {
        std::perror("shmget");
        return 1;
    }
    auto* pixels = static_cast<std::uint32_t*>(shmat(segment, nullptr, 0));
    shmctl(segment, IPC_RMID, nullptr);   // gone once both sides detach
    if (pixels == reinterpret_cast<void*>(-1)) {
        std::perror("shmat");
        return 1;
    }
    const xcb_shm_seg_t shared = xcb_generate_id(c);
    xcb_shm_attach(c, shared, static_cast<std::uint32_t>(segment), 0);
    xcb_flush(c);

    int start = ScrollStart;
    auto next = std::chrono::steady_clock::now() + Interval;
    for (;;) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
        pollfd watched{xcb_get_file_descriptor(c), POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(std::max<long long>(0, wait.count() + 1))) > 0) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c))
                std::free(event);
            if (xcb_connection_has_error(c))
                return 0;   // the server went away: the measurement is over
        }
        if (std::chrono::steady_clock::now() < next)
            continue;
        next += Interval;
        DrawBand(pixels);
        xcb_shm_put_image(c, window, gc, BandWidth, BandHeight, 0, 0, BandWidth, BandHeight,
                          static_cast<std::int16_t>(std::max(0, start)), BandTop, screen->root_depth,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shared, 0);
        xcb_flush(c);
        if (start > 0)
            --start;
    }
}
