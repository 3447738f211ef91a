// Asks an X client to close one of its top-level windows the way a window manager's close
// button does: a WM_DELETE_WINDOW message that the client handles itself. Destroying the
// window under the client (what xdotool's windowclose does) would test a crash path, not
// the user's way out, and the packaged program runs with no window manager to send it.
//
//   CloseWindow <window-id>      window id in decimal or 0x-hex, as xdotool prints it
//
// Exit status 0 once the message is delivered; 1 with a message on standard error otherwise.

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using ReplyPtr = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

int Fail(const char* what, std::string_view detail = "")
{
    std::fprintf(stderr, "CloseWindow: %s%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    return 1;
}

std::optional<xcb_window_t> ParseWindowId(const char* text)
{
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value == 0 || value > UINT32_MAX || text[0] == '-')
        return std::nullopt;
    return static_cast<xcb_window_t>(value);
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data());
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A client that does not list WM_DELETE_WINDOW in WM_PROTOCOLS would ignore the message, and
// the caller would wait for an exit that never comes; say so at once instead.
bool AcceptsDelete(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t deleteWindow)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 64);
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (atoms[i] == deleteWindow)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail("usage: CloseWindow <window-id>");
    const std::optional<xcb_window_t> window = ParseWindowId(argv[1]);
    if (!window)
        return Fail("not a window id: ", argv[1]);

    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()))
        return Fail("cannot connect to the X display ",
                    std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(DISPLAY unset)");

    const xcb_atom_t protocols = InternAtom(connection.get(), "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = InternAtom(connection.get(), "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE)
        return Fail("the X server does not know WM_PROTOCOLS or WM_DELETE_WINDOW");
    if (!AcceptsDelete(connection.get(), *window, protocols, deleteWindow))
        return Fail("the window does not accept WM_DELETE_WINDOW (or does not exist): ", argv[1]);

    // The event travels as a fixed 32-byte block, whatever its type.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = *window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    char block[32]{};
    static_assert(sizeof event == sizeof block);
    std::memcpy(block, &event, sizeof block);

    const xcb_void_cookie_t sent = xcb_send_event_checked(connection.get(), 0, *window, XCB_EVENT_MASK_NO_EVENT, block);
    if (const ReplyPtr<xcb_generic_error_t> error(xcb_request_check(connection.get(), sent)); error)
        return Fail("the X server refused the message to window ", argv[1]);
    return 0;
}
