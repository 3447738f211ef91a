"""The program's life on a display: starting up on X, on Wayland or on none at all,
and ending when its window is closed or destroyed or its X server dies."""

import os
import signal
import subprocess
import tempfile
import time

from cases import case
from compositor import Compositor, DESKTOP
from session import TestFailure, wait_until, write_png
from window import (
    BUTTON_DRAW, BUTTON_SCROLL, CONTROLS, CONTROL_NAMES, EDIT2, SCROLL_START, WINDOW_POS, WINDOW_SIZE,
    close_and_expect_exit, expect_end, open_menu, start, wait_for_scroll_frame, wait_painted,
)


@case
def startup(s, program):
    background = start(s, program)
    time.sleep(0.2)  # a stray timer tick would have drawn by now
    image = s.screenshot("startup")
    for y in range(110, image.height):
        runs = image.runs(y)
        if runs != [(0, image.width, background)]:
            raise TestFailure(f"row {y} below the fields is not plain background at start-up: {runs[:4]}")


@case(ends_program=True)
def close_while_scrolling(s, program):
    background = start(s, program)
    s.click_centre(BUTTON_SCROLL)
    wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll")
    close_and_expect_exit(s, "while scrolling")


@case(ends_program=True)
def window_destroyed(s, program):
    # Another client destroys the window outright, as a task killer does: that ends the program as a close.
    background = start(s, program)
    s.click_centre(BUTTON_SCROLL)
    wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll")
    s.xdotool("windowclose", str(s.window))
    said = expect_end(s, "another client destroyed its window")
    if said:
        raise TestFailure(f"with its window destroyed the program printed {said}")


# What the Linux program does on a display server that it chooses among, or finds missing, or loses.
QT_DISPLAYS = ("Qt's platforms (X11, Wayland, none) and the status and line Qt gives when the display server goes: "
               "the Windows program has one window system, which lasts as long as the session")


@case(ends_program=True, not_on_windows=QT_DISPLAYS)
def server_dies_while_scrolling(s, program):
    # The X server going away ends the program with the broken connection's status 1 and Qt's one
    # line about it: under the sanitizers nothing more, no leak report and no other complaint.
    background = start(s, program)
    s.click_centre(BUTTON_SCROLL)
    wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll")
    s.xvfb.kill()
    s.xvfb.wait(timeout=10)
    said = expect_end(s, "its X server died", status=1)
    if len(said) != 1 or "Sanitizer" in said[0]:
        raise TestFailure(f"after its X server died the program printed {said[:12]}, expected one line about "
                          f"the broken connection")


# (QT_QPA_PLATFORM or None, further environment, what the one line names, in order)
UNREACHABLE = {"DISPLAY": ":65000", "WAYLAND_DISPLAY": "upcbars-no-such-compositor"}
NO_DISPLAY = [
    (None, {}, ["neither DISPLAY nor WAYLAND_DISPLAY is set"]),
    ("xcb", {}, ["tried xcb (DISPLAY is not set)"]),
    ("wayland;xcb", {}, ["tried wayland (WAYLAND_DISPLAY is not set)", ", xcb (DISPLAY is not set)"]),
    ("wayland:foo;XCB", {}, ["tried wayland (WAYLAND_DISPLAY is not set)", ", xcb (DISPLAY is not set)"]),
    # Named but not there: Qt tries each in turn and the line gives what each said.
    ("wayland;xcb", UNREACHABLE, ["tried wayland (", "), xcb (", ":65000"]),
    # Wayland named but not there, and no X display: Qt tries X all the same, and the line says none was set.
    (None, {"WAYLAND_DISPLAY": UNREACHABLE["WAYLAND_DISPLAY"]}, ["xcb (DISPLAY is not set)"]),
    ("wayland;xcb", {"WAYLAND_DISPLAY": UNREACHABLE["WAYLAND_DISPLAY"]},
     ["tried wayland (", "), xcb (DISPLAY is not set)"]),
]


@case(server=False, not_on_windows=QT_DISPLAYS)
def no_display(_s, program):
    for platform, extra, named in NO_DISPLAY:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM")}
        if platform is not None:
            env["QT_QPA_PLATFORM"] = platform
        env.update(extra)
        what = f"QT_QPA_PLATFORM={platform!r} with {extra or 'no display named'}"
        with tempfile.TemporaryDirectory() as runtime:
            env["XDG_RUNTIME_DIR"] = runtime
            try:
                done = subprocess.run(program.argv, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                      text=True, timeout=10, cwd=runtime)
            except subprocess.TimeoutExpired:
                raise TestFailure(f"{what}: the program still runs after 10 s") from None
        lines = done.stderr.splitlines()
        if done.returncode != 1 or len(lines) != 1 or not lines[0].startswith("upcbars: cannot open a display: "):
            raise TestFailure(f"{what}: status {done.returncode}, expected 1 with one line on standard error "
                              f"saying it cannot open a display; it printed {done.stderr!r}")
        at = 0
        for piece in named:
            found = lines[0].find(piece, at)
            if found < 0:
                raise TestFailure(f"{what}: {lines[0]!r} does not name {piece!r} (after column {at})")
            at = found + len(piece)


@case(not_on_windows=QT_DISPLAYS)
def platform_fallback(s, program):
    # Only an X server is there: Qt passes over Wayland to the next entry, and so does the program.
    s.start(program.argv, env={"QT_QPA_PLATFORM": "wayland;xcb"})
    if s.origin != WINDOW_POS or s.size != WINDOW_SIZE:
        raise TestFailure(f"window at {s.origin} size {s.size}, expected {WINDOW_POS} size {WINDOW_SIZE}")
    wait_painted(s)


def find_client(image, reference, rect):
    """Where the client area shows in image, found by the pixels reference has in rect; or None."""
    left, top, width, height = rect
    middle = top + height // 2
    needle = reference.row_bytes(middle, left, left + width)
    for y in range(middle - top, image.height - (top + height - middle)):
        row = image.row_bytes(y)
        at = row.find(needle)
        while at >= 0:
            x = at // 3
            if at % 3 == 0 and all(image.row_bytes(y - middle + row_y, x, x + width) ==
                                   reference.row_bytes(row_y, left, left + width)
                                   for row_y in range(top, top + height)):
                return x - left, y - middle
            at = row.find(needle, at + 1)
    return None


def outside_desktop(image, desktop):
    """(left, top, width, height) of everything that is not the desktop's colour."""
    plain = bytes(desktop) * image.width
    rows = [y for y in range(image.height) if image.row_bytes(y) != plain]
    if not rows:
        return None
    columns = [x for x in range(image.width)
               if any(image.pixel(x, y) != desktop for y in (rows[0], (rows[0] + rows[-1]) // 2, rows[-1]))]
    return (columns[0], rows[0], columns[-1] + 1 - columns[0], rows[-1] + 1 - rows[0])


@case(ends_program=True, not_on_windows=QT_DISPLAYS)
def wayland(s, program):
    # What the window shows on X, for comparing: the same fonts and style draw the same controls.
    start(s, program)
    wait_painted(s)
    reference = s.screenshot("x11_reference")
    s.program.kill()
    s.program.wait(timeout=10)

    with Compositor(os.path.join(s.artifacts, "weston")) as w:
        w.start(program.argv)
        seen = {}

        def shown():
            if w.program.poll() is not None:
                raise TestFailure(f"the program exited with {w.program.returncode} on Wayland; "
                                  f"see {w.artifacts}/program.log")
            image = seen["image"] = w.screenshot()
            seen["client"] = find_client(image, reference, EDIT2)
            seen["window"] = outside_desktop(image, DESKTOP)
            # Qt draws the title bar itself, around a client area of the outer size less the frame.
            return seen["client"] and seen["window"] and seen["window"][2:] == WINDOW_SIZE

        try:
            wait_until(shown, "the window on Wayland at its outer size with the digits field as on X", timeout=15)
        except TestFailure as failure:
            if "image" in seen:
                write_png(os.path.join(w.artifacts, "failure.png"), seen["image"])
            raise TestFailure(f"{failure}; last seen: window {seen.get('window')} (left, top, width, height), "
                              f"digits field's client origin {seen.get('client')}") from None
        image = seen["image"]
        write_png(os.path.join(w.artifacts, "wayland.png"), image)
        left, top = seen["client"]
        for name, (x, y, width, height) in zip(CONTROL_NAMES, CONTROLS):
            if image.region_bytes(left + x, top + y, left + x + width, top + y + height) != \
                    reference.region_bytes(x, y, x + width, y + height):
                raise TestFailure(f"on Wayland {name} does not show as it does on X (see {w.artifacts})")

        w.program.send_signal(signal.SIGTERM)
        said = expect_end(w, "it was asked to end (SIGTERM) on Wayland")
        if said:
            raise TestFailure(f"asked to end on Wayland the program printed {said[:12]}")


def open_save_dialog(s, program):
    """Draw, then open the save dialog through the menu; gives what to wait on before the signal."""
    from cases.picture import choose_save
    s.click_centre(BUTTON_DRAW)
    choose_save(s, lambda: open_menu(s))


def open_error_box(s, program):
    """Draw, then save under a suffix no picture has: the message box that says so is up."""
    from cases.picture import save_through_dialog, wait_for_window
    s.click_centre(BUTTON_DRAW)
    save_through_dialog(s, program, os.path.join(s.artifacts, "bars.txt"))
    wait_for_window(s, "^upcbars$", "the message box about the unknown suffix")


# (signal, what is up when it comes, how to bring that up)
SIGNALS = [
    (signal.SIGINT, "nothing but the window", None),
    (signal.SIGHUP, "nothing but the window", None),
    (signal.SIGTERM, "the save dialog", open_save_dialog),
    (signal.SIGINT, "the save dialog", open_save_dialog),
    (signal.SIGTERM, "an error box", open_error_box),
    (signal.SIGHUP, "an error box", open_error_box),
]

SIGNALS_ON_WINDOWS = "POSIX signals: a Windows program is asked to end by its window's messages alone"


@case(ends_program=True, not_on_windows=SIGNALS_ON_WINDOWS)
def asked_to_end_by_signal(s, program):
    """SIGTERM, SIGINT (Ctrl+C in the terminal it was started from) and SIGHUP (that terminal closed) each end
    the program as closing its window does: status 0, nothing printed, and no window shown after the signal,
    whatever dialog or box is up when it comes."""
    for number, up, bring_up in SIGNALS:
        what = f"{signal.Signals(number).name} with {up} up"
        start(s, program)
        if bring_up:
            bring_up(s, program)
        before = set(s.xdotool("search", "--onlyvisible", "--name", ".", check=False).split())
        s.program.send_signal(number)
        shown, deadline = set(), time.monotonic() + 10
        while s.program.poll() is None and time.monotonic() < deadline:
            shown |= set(s.xdotool("search", "--onlyvisible", "--name", ".", check=False).split()) - before
            time.sleep(0.02)
        said = expect_end(s, what)
        if said:
            raise TestFailure(f"{what}: the program printed {said[:12]}")
        if shown:
            raise TestFailure(f"{what}: {len(shown)} window(s) showed after the signal")
    # Started through nohup, the program was asked to outlive its terminal: SIGHUP passes it by.
    start(s, program, ["nohup"])
    s.program.send_signal(signal.SIGHUP)
    time.sleep(0.5)
    if s.program.poll() is not None:
        raise TestFailure(f"started through nohup, the program ended with {s.program.returncode} on SIGHUP")
    close_and_expect_exit(s, "after a SIGHUP it was started to ignore")
