#!/usr/bin/env python3
"""upcbars as a user sees it: the real program in a private Xvfb, clicked and typed
into with xdotool, judged by the pixels of its window.

    upcbars_e2e.py --program build/debug/app/upcbars --artifacts DIR CASE...

Each case runs in its own X server. Screenshots and the program's output are left in
the artifacts folder; a failing case also leaves failure.png there.
"""

import argparse
import itertools
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from compositor import DESKTOP, Compositor  # noqa: E402
from session import SCREEN, Session, TestFailure, wait_until, write_png, write_ppm  # noqa: E402
from xproto import Image  # noqa: E402

LAYOUT = os.path.join(HERE, "..", "..", "app", "Unit1.dfm")


def layout_bounds(path):
    """(left, top, width, height) of each object of a form layout that gives them, by
    name, from its Left, Top, Width and Height lines."""
    keys = ("Left", "Top", "Width", "Height")
    bounds, open_objects = {}, []
    with open(path, encoding="utf-8") as layout:
        for line in layout:
            words = line.split()
            if len(words) == 3 and words[0].lower() == "object":
                open_objects.append((words[1].rstrip(":"), {}))
            elif len(words) == 1 and words[0].lower() == "end":
                name, values = open_objects.pop()
                if all(key in values for key in keys):
                    bounds[name] = tuple(values[key] for key in keys)
            elif len(words) == 3 and words[0] in keys and words[1] == "=" and open_objects:
                open_objects[-1][1][words[0]] = int(words[2])
    return bounds


# Where the window and its controls stand, (left, top, width, height) in the client area.
BOUNDS = layout_bounds(LAYOUT)
WINDOW_POS = BOUNDS["Form1"][:2]
WINDOW_SIZE = BOUNDS["Form1"][2:]
EDIT2 = BOUNDS["Edit2"]          # digits
EDIT1 = BOUNDS["Edit1"]          # width pattern
BUTTON_UPC = BOUNDS["Button3"]   # "UPC u trake"
BUTTON_DRAW = BOUNDS["Button1"]  # "Generisi"
BUTTON_SCROLL = BOUNDS["Button2"]  # "<<<<<"
CONTROL_NAMES = ("Edit2", "Edit1", "Button3", "Button1", "Button2")
CONTROLS = tuple(BOUNDS[name] for name in CONTROL_NAMES)
BAND_TOP, BAND_BOTTOM = 200, 400

WHITE = (0xFF, 0xFF, 0xFF)
BLACK = (0x00, 0x00, 0x00)
AQUA = (0x80, 0xFF, 0xFF)

INITIAL_PATTERN = "1112323234124124"
# The drawing of INITIAL_PATTERN at x 0, written out by hand rather than derived.
INITIAL_DRAWING = [
    (0, 40, WHITE), (40, 44, BLACK), (44, 48, WHITE), (48, 52, BLACK), (52, 60, WHITE),
    (60, 72, BLACK), (72, 80, WHITE), (80, 92, BLACK), (92, 100, WHITE), (100, 112, BLACK),
    (112, 128, WHITE), (128, 132, BLACK), (132, 140, WHITE), (140, 156, BLACK), (156, 160, WHITE),
    (160, 168, BLACK), (168, 184, WHITE),
]
# The width pattern of the initial digits "01234567890".
ENCODED_INITIAL_DIGITS = "1113211222121221411113212311111111141312121331123211"

QUIET_ZONE = 40
PIXELS_PER_MODULE = 4
SCROLL_START = 500


def colour_name(colour, background):
    names = {WHITE: "white", BLACK: "black", AQUA: "aqua", background: "background"}
    return names.get(colour, "#%02x%02x%02x" % colour)


def merged(runs):
    out = []
    for begin, end, colour in runs:
        if out and out[-1][2] == colour and out[-1][1] == begin:
            out[-1] = (out[-1][0], end, colour)
        elif begin < end:
            out.append((begin, end, colour))
    return out


def drawing(pattern, start):
    """What the window shows for a width pattern drawn at start: quiet zone, then bars and spaces."""
    runs = [(start, start + QUIET_ZONE, WHITE)]
    for index, width in enumerate(pattern):
        x = runs[-1][1]
        runs.append((x, x + int(width) * PIXELS_PER_MODULE, BLACK if index % 2 == 0 else WHITE))
    return runs


def filled(runs, width, background):
    """runs, with the gaps between them and up to width shown in the background colour."""
    out, x = [], 0
    for begin, end, colour in runs:
        if begin > x:
            out.append((x, begin, background))
        out.append((begin, end, colour))
        x = end
    if x < width:
        out.append((x, width, background))
    return merged(out)


def scaled(values, factor):
    """A rectangle, a point or runs in layout pixels, as device pixels at a whole scale factor."""
    if values and isinstance(values[0], tuple):
        return [(begin * factor, end * factor, colour) for begin, end, colour in values]
    return tuple(v * factor for v in values)


def band_mismatch(image, expected, background, scale=1):
    """None when the band rows show exactly the expected runs and the rows around it are untouched."""
    def show(run):
        return "nothing" if run is None else f"{colour_name(run[2], background)} [{run[0]}, {run[1]})"

    top, bottom = BAND_TOP * scale, BAND_BOTTOM * scale
    expected = filled(expected, image.width, background)
    for i, (want, got) in enumerate(itertools.zip_longest(expected, image.runs(top))):
        if want != got:
            return f"row {top}, run {i}: expected {show(want)}, saw {show(got)}"
    row = image.row_bytes(top)
    for y in range(top + 1, bottom):
        if image.row_bytes(y) != row:
            return f"row {y} differs from row {top}: the bars do not span the band"
    for y in (top - 1, bottom):
        runs = image.runs(y)
        if runs != [(0, image.width, background)]:
            return f"row {y}, just outside the band, was painted: {runs[:4]}"
    return None


def expect_band(image, expected, background, what):
    problem = band_mismatch(image, expected, background)
    if problem:
        raise TestFailure(f"{what}: {problem}")


def start(s, program):
    """Start upcbars (a path, or a command line that runs it) and wait until its window has painted; gives the
    background colour."""
    s.start(program if isinstance(program, list) else [program])
    if s.origin != WINDOW_POS or s.size != WINDOW_SIZE:
        raise TestFailure(f"window at {s.origin} size {s.size}, expected {WINDOW_POS} size {WINDOW_SIZE}")
    return wait_painted(s)


def wait_painted(s, scale=1):
    """Wait until the window shows its background and its five controls; gives the background colour."""
    def painted():
        image = s.screenshot()
        right, bottom = image.width - 5 * scale, image.height - 24 * scale
        background = image.pixel(right, 30 * scale)  # right of the buttons
        if any(image.pixel(x, y) != background for x, y in ((right - 10 * scale, 150 * scale), (5 * scale, bottom),
                                                             (right, bottom))):
            return None
        for left, top, width, height in (scaled(control, scale) for control in CONTROLS):
            inside = image.region_bytes(left, top, left + width, top + height)
            if inside == bytes(background) * (width * height):
                return None
        return background

    background = wait_until(painted, "the window to paint its background and its five controls")
    if background in (WHITE, BLACK, AQUA):
        raise TestFailure(f"window background is {colour_name(background, None)}, which the bars use too")
    return background


def describe_band(image, background, count=8):
    runs = image.runs(BAND_TOP)
    shown = ", ".join(f"{colour_name(c, background)} [{b}, {e})" for b, e, c in runs[:count])
    return f"row {BAND_TOP} shows {shown}" + (", ..." if len(runs) > count else "")


def wait_for_band(s, judge, what, background, reason=None, timeout=5.0):
    """Poll screenshots until judge(image) gives a value; on timeout tell what the last one showed."""
    last = [None]

    def check():
        last[0] = s.screenshot()
        return judge(last[0])

    try:
        return wait_until(check, what, timeout)
    except TestFailure as failure:
        why = (reason or (lambda image: describe_band(image, background)))(last[0])
        raise TestFailure(f"{failure}; in the last screenshot {why}") from None


def wait_for_drawing(s, expected, background, what, scale=1):
    """Poll until the band shows exactly expected."""
    def reason(image):
        problem = band_mismatch(image, expected, background, scale)
        strays = stray_colours(image, background, scale)
        return problem + (f"; colours other than black, white and the background in the band: {strays}"
                          if strays else "")

    return wait_for_band(s, lambda image: image if band_mismatch(image, expected, background, scale) is None else None,
                         what, background, reason=reason)


def stray_colours(image, background, scale=1, most=6):
    """Colours in the band rows other than the bars' and the background: what smoothing would leave."""
    band = image.region_bytes(0, BAND_TOP * scale, image.width, BAND_BOTTOM * scale)
    strays = set(zip(band[0::3], band[1::3], band[2::3])) - {WHITE, BLACK, background}
    return ", ".join("#%02x%02x%02x" % colour for colour in sorted(strays)[:most])


def wait_until_still(s, what, timeout=5.0, gap=0.3):
    """Poll until two screenshots gap seconds apart show the same band, and give the later one."""
    previous = [s.screenshot()]

    def still():
        time.sleep(gap)
        image = s.screenshot()
        same = image.region_bytes(0, BAND_TOP - 1, image.width, BAND_BOTTOM + 1) == \
            previous[0].region_bytes(0, BAND_TOP - 1, image.width, BAND_BOTTOM + 1)
        previous[0] = image
        return image if same else None

    return wait_until(still, what, timeout, interval=0)


# -- scrolling ------------------------------------------------------------

def scroll_frame(image, background, pattern_end, pattern=INITIAL_PATTERN):
    """Where the scrolling drawing of pattern starts in this screenshot, or None if it is no clean frame.

    After "<<<<<" the band holds, from the left: one untouched column, the aqua block up to
    the drawing, the drawing, then a trail of the last element's colour left by earlier
    frames up to where the first frame ended.
    """
    row = image.runs(BAND_TOP, 1, image.width)
    if not row or row[0][2] != AQUA or row[0][0] != 1:
        return None
    start = row[0][1]
    if start >= SCROLL_START:
        expected = [(1, SCROLL_START, AQUA)]
    else:
        frame = drawing(pattern, start)
        first_end = (SCROLL_START - 1) + pattern_end
        expected = [(1, start, AQUA)] + frame + [(frame[-1][1], first_end, frame[-1][2])]
    if band_mismatch(image, expected, background) is None:
        return start
    return None


def wait_for_scroll_frame(s, background, below, what, timeout=5.0, pattern=INITIAL_PATTERN):
    pattern_end = drawing(pattern, 0)[-1][1]

    def moved(image):
        start = scroll_frame(image, background, pattern_end, pattern)
        return (start, image) if start is not None and start < below else None

    return wait_for_band(s, moved, what, background, timeout=timeout)


# -- cases ----------------------------------------------------------------

def case_startup(s, program):
    background = start(s, program)
    time.sleep(0.2)  # a stray timer tick would have drawn by now
    image = s.screenshot("startup")
    for y in range(110, image.height):
        runs = image.runs(y)
        if runs != [(0, image.width, background)]:
            raise TestFailure(f"row {y} below the fields is not plain background at start-up: {runs[:4]}")


def case_generate_first(s, program):
    background = start(s, program)
    s.click_centre(BUTTON_DRAW)
    image = wait_for_drawing(s, INITIAL_DRAWING, background, "\"Generisi\" to draw the initial pattern at x 0")
    s.save(image, "generate_first")


def case_encode_then_generate(s, program):
    background = start(s, program)
    s.click_centre(BUTTON_UPC)
    s.click_centre(BUTTON_DRAW)
    expected = drawing(ENCODED_INITIAL_DIGITS, 0)
    assert expected[-1][1] == 380
    image = wait_for_drawing(s, expected, background, "the bars of \"01234567890\" ending at x 380")
    s.save(image, "encode_then_generate")


def case_scroll(s, program):
    background = start(s, program)
    s.click_centre(BUTTON_SCROLL)
    first, _ = wait_for_scroll_frame(s, background, SCROLL_START,
                                     "the aqua block with the drawing moving left from x 500")
    second, _ = wait_for_scroll_frame(s, background, first, f"the drawing to move left of x {first}")
    third, image = wait_for_scroll_frame(s, background, second, f"the drawing to keep moving left of x {second}")
    s.save(image, "scrolling")

    s.click_centre(BUTTON_SCROLL)
    stopped = wait_until_still(s, "the drawing to stop after the second \"<<<<<\"")
    stop_at = scroll_frame(stopped, background, drawing(INITIAL_PATTERN, 0)[-1][1])
    if stop_at is None or stop_at > third:
        raise TestFailure(f"the stopped picture is no clean frame left of x {third} (starts at {stop_at})")
    time.sleep(0.3)
    around_band = (0, BAND_TOP - 1, stopped.width, BAND_BOTTOM + 1)
    if s.screenshot().region_bytes(*around_band) != stopped.region_bytes(*around_band):
        raise TestFailure("the band still changes after the scrolling was stopped")
    s.save(stopped, "stopped")

    s.click_centre(BUTTON_DRAW)
    pattern_end = INITIAL_DRAWING[-1][1]

    image = wait_for_band(s, lambda image: image if image.pixel(INITIAL_DRAWING[1][0], BAND_TOP) == BLACK else None,
                          "\"Generisi\" after stopping to draw at x 0", background)
    # At x 0 the drawing covers part of the aqua block; everything right of it stays as it was.
    left = image.crop(0, 0, pattern_end, image.height)
    expect_band(left, INITIAL_DRAWING, background, "\"Generisi\" after stopping")
    around_band = (pattern_end, BAND_TOP - 1, image.width, BAND_BOTTOM + 1)
    if image.region_bytes(*around_band) != stopped.region_bytes(*around_band):
        raise TestFailure(f"\"Generisi\" after stopping changed pixels right of x {pattern_end}")
    s.save(image, "generate_after_stop")


def case_enter_on_buttons(s, program):
    """Return and the keypad's Enter press the focused button once, as Space does."""
    background = start(s, program)
    s.click_centre(EDIT2)
    s.key("Tab")  # the tab order runs Edit1, Button1, Button2, Edit2, Button3
    s.key("Return")  # "UPC u trake": the pattern field now holds the encoded digits
    s.key("shift+Tab", "shift+Tab")
    s.key("Return")  # "<<<<<": pressed twice it would stop at once
    first, _ = wait_for_scroll_frame(s, background, SCROLL_START,
                                     "Return on \"UPC u trake\", then on \"<<<<<\", to scroll the encoded digits",
                                     pattern=ENCODED_INITIAL_DIGITS)
    wait_for_scroll_frame(s, background, first, f"the drawing to move left of x {first}", pattern=ENCODED_INITIAL_DIGITS)
    s.key("KP_Enter")
    wait_until_still(s, "keypad Enter on \"<<<<<\" to stop the scrolling")

    s.key("shift+Tab")
    s.key("KP_Enter")  # "Generisi", at x 0 again once stopped
    expected = drawing(ENCODED_INITIAL_DIGITS, 0)
    end = expected[-1][1]
    image = wait_for_band(s, lambda image: image if band_mismatch(image.crop(0, 0, end, image.height), expected,
                                                                  background) is None else None,
                          "keypad Enter on \"Generisi\" to draw the encoded digits at x 0", background)
    s.save(image, "enter_generate")


def program_output(s):
    """What the program last started in session s printed on standard output and error."""
    with open(os.path.join(s.artifacts, "program.log"), errors="replace") as log:
        return log.read()


def case_uncovered_while_scrolling(s, program):
    background = start(s, program)
    s.click_centre(BUTTON_SCROLL)
    first, _ = wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll")
    # Another window over the middle of the band, the drawing's right end and its trail among it.
    cover = s.x.cover(s.origin[0] + 300, s.origin[1] + 150, 400, 300)
    wait_for_band(s, lambda image: image.pixel(310, BAND_TOP) == (0xFF, 0, 0) or None, "the cover to show",
                  background)
    time.sleep(0.5)   # ticks drawn beneath it
    s.x.destroy_window(cover)
    # Uncovered, the band shows a whole frame at once: what was drawn beneath the cover included.
    wait_for_scroll_frame(s, background, first, "a clean frame of the drawing once uncovered", timeout=1.0)


def case_minimised_while_scrolling(s, program):
    background = start_framed(s, program)
    s.click_centre(BUTTON_SCROLL)
    first, _ = wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll")

    def map_state():
        info = subprocess.run(["xwininfo", "-display", f":{s.display}", "-id", str(s.window)],
                              capture_output=True, text=True, check=True).stdout
        return next(line.split(":", 1)[1].strip() for line in info.splitlines() if "Map State" in line)

    s.xdotool("windowminimize", str(s.window))
    wait_until(lambda: map_state() == "IsUnMapped", "the window to be minimised")
    time.sleep(0.5)   # ticks drawn while it shows nowhere
    s.xdotool("windowactivate", str(s.window))
    wait_until(lambda: map_state() == "IsViewable", "the window to be restored")
    s.locate()
    wait_for_scroll_frame(s, background, first - 10, "a clean frame of the drawing once restored", timeout=1.0)


def expect_end(s, when, status=0, timeout=10):
    """Wait until the program ends after `when` with that status; gives the lines it printed."""
    try:
        ended = s.program.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise TestFailure(f"the program still runs {timeout} s after {when}") from None
    said = program_output(s).splitlines()
    if ended != status:
        raise TestFailure(f"after {when} the program ended with status {ended}, expected {status}; "
                          f"it printed {said[:12]}")
    return said


def close_and_expect_exit(s, when):
    """Close the window as a window manager's close button does; the program must end with 0."""
    s.request_close()
    try:
        status = s.program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        raise TestFailure(f"{when} the program still runs 5 s after its window was asked to close") from None
    if status != 0:
        raise TestFailure(f"closing the window {when} ended the program with status {status}")


def case_close_while_scrolling(s, program):
    background = start(s, program)
    s.click_centre(BUTTON_SCROLL)
    wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll")
    close_and_expect_exit(s, "while scrolling")


def case_window_destroyed(s, program):
    # Another client destroys the window outright, as a task killer does: that ends the program as a close.
    background = start(s, program)
    s.click_centre(BUTTON_SCROLL)
    wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll")
    s.xdotool("windowclose", str(s.window))
    said = expect_end(s, "another client destroyed its window")
    if said:
        raise TestFailure(f"with its window destroyed the program printed {said}")


def case_server_dies_while_scrolling(s, program):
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


def case_wayland(s, program):
    # What the window shows on X, for comparing: the same fonts and style draw the same controls.
    start(s, program)
    wait_painted(s)
    reference = s.screenshot("x11_reference")
    s.program.kill()
    s.program.wait(timeout=10)

    env = {}
    if "ASAN_OPTIONS" in os.environ:
        # Mesa's driver is unloaded before the leak check; only a full unwind shows whose leak it is.
        env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":fast_unwind_on_malloc=0"
    with Compositor(os.path.join(s.artifacts, "weston")) as w:
        w.start([program], env=env)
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


UPC_A = "036000291452"  # a UPC-A number with a valid check digit
# Start guard, 6 digits, centre guard, 6 digits, end guard: 59 elements, 95 modules.
UPC_A_ELEMENTS, UPC_A_END = 3 + 6 * 4 + 5 + 6 * 4 + 3, QUIET_ZONE + 95 * PIXELS_PER_MODULE


def draw_upc_a(s, program, number=UPC_A):
    """Start the program, encode number, add the end guard and draw; gives the background and the screenshot."""
    background = start(s, program)
    s.click_centre(EDIT2)
    s.key("ctrl+a")
    s.type(number)
    s.click_centre(BUTTON_UPC)
    # The encoder leaves the end guard to the user.
    s.click(EDIT1[2] - 20, EDIT1[1] + EDIT1[3] // 2)
    s.key("End")
    s.type("111")
    s.click_centre(BUTTON_DRAW)

    def complete(image):
        runs = image.runs(BAND_TOP)
        if len(runs) == UPC_A_ELEMENTS + 2 and runs[-2][1] == UPC_A_END and runs[-1][2] == background:
            return image
        return None

    image = wait_for_band(s, complete, f"a drawing of {UPC_A_ELEMENTS} elements ending at x {UPC_A_END}", background)
    return background, image


def barcode_read(path, number=UPC_A):
    """Fails unless zbarimg reads number from the picture file at path."""
    read = subprocess.run(["zbarimg", "--raw", "-q", path], capture_output=True, text=True, timeout=20)
    decoded = read.stdout.split()
    if decoded not in ([number], ["0" + number]):
        raise TestFailure(f"zbarimg read {decoded or 'nothing'} from {os.path.basename(path)} "
                          f"(status {read.returncode}), expected {number}")


def case_barcode_readback(s, program):
    background, image = draw_upc_a(s, program)
    s.save(image, "barcode")
    # Whatever the bars are, they fill the band from top to bottom and nothing outside it.
    expect_band(image.crop(0, 0, UPC_A_END, image.height), image.runs(BAND_TOP, 0, UPC_A_END), background, "barcode")

    # The drawing has no right quiet zone of its own: give it one, as on paper.
    bars = image.crop(0, BAND_TOP, UPC_A_END, BAND_BOTTOM)
    margin = 40
    rows = [bars.row_bytes(y) + bytes(WHITE) * margin for y in range(bars.height)]
    label = Image(UPC_A_END + margin, bars.height, b"".join(rows))
    path = os.path.join(s.artifacts, "barcode-label.ppm")
    write_ppm(path, label)
    barcode_read(path)


# -- the picture: the window's menu, the save dialog and the clipboard -----

FREE_AREA = (700, 520)   # client point below the band, away from every control
SAVE_DIALOG = "^Save picture as$"


def settled_screenshot(s, gap=0.2):
    """A screenshot once the screen stops changing: a window just mapped may not have painted yet."""
    previous = [s.screenshot()]

    def settled():
        time.sleep(gap)
        image = s.screenshot()
        same = image.rgb == previous[0].rgb
        previous[0] = image
        return image if same else None

    return wait_until(settled, "the screen to stop changing", interval=0)


def open_menu(s, at=FREE_AREA):
    """Right-click at a client point and wait for the menu to show."""
    with_menu(s, lambda: s.xdotool("mousemove", str(s.origin[0] + at[0]), str(s.origin[1] + at[1]), "click", "3"))


def with_menu(s, open_with):
    """Run open_with, then wait until the screen changes: the menu has shown and so holds the keyboard."""
    before = s.screenshot().rgb
    open_with()
    wait_until(lambda: s.screenshot().rgb != before, "the menu to open")


def visible_windows(s, title):
    return s.xdotool("search", "--onlyvisible", "--name", title, check=False).split()


def wait_for_window(s, title, what):
    return wait_until(lambda: visible_windows(s, title), what)[0]


def wait_until_gone(s, title, what):
    wait_until(lambda: not visible_windows(s, title), what)


def choose_save(s, open_with):
    """Open the menu as open_with does, choose "Save picture as…" by its access key, wait for the dialog."""
    open_with()
    s.key("s")
    dialog = wait_for_window(s, SAVE_DIALOG, "the save dialog after \"Save picture as…\"")
    # Keys reach it only once it has the focus, which comes a little after it shows.
    wait_until(lambda: s.xdotool("getwindowfocus", check=False).strip() == dialog,
               "the save dialog to take the keyboard focus")
    return dialog


def save_through_dialog(s, path, then=None):
    """Right-click, "Save picture as…", type path into the dialog, Enter; then the keys of `then`, if any."""
    dialog = choose_save(s, lambda: open_menu(s))
    s.type(path)
    s.key("Return")
    if then:
        # The question the dialog asks has the dialog's title too.
        wait_until(lambda: len(visible_windows(s, SAVE_DIALOG)) > 1, "the save dialog's question")
        wait_until(lambda: s.xdotool("getwindowfocus", check=False).strip() not in ("", dialog),
                   "the question to take the keyboard focus")
        s.key(*then)
    wait_until_gone(s, SAVE_DIALOG, "the save dialog to close")


def image_file(path):
    """The pixels of a picture file, through ImageMagick, as an Image."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, timeout=20, check=True).stdout
    magic, width, height, maximum, rgb = ppm.split(maxsplit=4)
    if magic != b"P6" or maximum != b"255":
        raise TestFailure(f"{path}: ImageMagick gave an unexpected {magic!r} of maximum {maximum!r}")
    return Image(int(width), int(height), rgb)


def expect_picture(path, band, what):
    """The file at path shows exactly the pixels of band, the drawing as the window showed it."""
    picture = image_file(path)
    if (picture.width, picture.height) != (band.width, band.height):
        raise TestFailure(f"{what} is {picture.width} x {picture.height}, the drawing {band.width} x {band.height}")
    for y in range(band.height):
        if picture.row_bytes(y) != band.row_bytes(y):
            raise TestFailure(f"{what}, row {y}: {picture.runs(y)[:6]}, on screen {band.runs(y)[:6]}")


def case_picture_save(s, program):
    _, image = draw_upc_a(s, program)
    band = image.crop(0, BAND_TOP, UPC_A_END, BAND_BOTTOM)
    # Afresh: a file left by an earlier run would make the dialog ask before replacing it.
    folder = os.path.join(s.artifacts, "pictures")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)

    png = os.path.join(folder, "upc-a.png")
    save_through_dialog(s, png)
    wait_until(lambda: os.path.exists(png), f"{png} to be written")
    expect_picture(png, band, "the saved PNG")
    barcode_read(png)

    svg = os.path.join(folder, "upc-a.svg")
    save_through_dialog(s, svg)
    wait_until(lambda: os.path.exists(svg), f"{svg} to be written")
    rendered = os.path.join(folder, "upc-a.svg.png")
    subprocess.run(["rsvg-convert", svg, "-o", rendered], check=True, timeout=20)
    expect_picture(rendered, band, "the saved SVG rendered by rsvg-convert")
    barcode_read(rendered)

    # No suffix typed: the dialog's first format adds its own.
    save_through_dialog(s, os.path.join(folder, "plain"))
    wait_until(lambda: os.path.exists(os.path.join(folder, "plain.png")), "plain.png to be written")
    expect_picture(os.path.join(folder, "plain.png"), band, "the picture saved without a suffix")
    if sorted(os.listdir(folder)) != ["plain.png", "upc-a.png", "upc-a.svg", "upc-a.svg.png"]:
        raise TestFailure(f"the folder holds {sorted(os.listdir(folder))}")


def clipboard(s, target):
    done = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"], env=s.environment(),
                          capture_output=True, timeout=10)
    return done.stdout if done.returncode == 0 else None


def case_picture_copy(s, program):
    _, image = draw_upc_a(s, program)
    open_menu(s)
    s.key("c")

    def offered():
        targets = (clipboard(s, "TARGETS") or b"").split()
        return targets if b"image/png" in targets and b"image/svg+xml" in targets else None

    try:
        wait_until(offered, "the clipboard to offer image/png and image/svg+xml")
    except TestFailure as failure:
        raise TestFailure(f"{failure}; it offers {clipboard(s, 'TARGETS')!r}") from None
    png = os.path.join(s.artifacts, "clipboard.png")
    with open(png, "wb") as f:
        f.write(clipboard(s, "image/png") or b"")
    expect_picture(png, image.crop(0, BAND_TOP, UPC_A_END, BAND_BOTTOM), "the PNG on the clipboard")
    barcode_read(png)
    svg = clipboard(s, "image/svg+xml") or b""
    if not svg.startswith(b"<?xml") or b'width="420px" height="200px"' not in svg:
        raise TestFailure(f"the SVG on the clipboard begins {svg[:200]!r}")


def case_picture_save_fails(s, program):
    """Saving over a file in a folder that cannot be written: a message box, and the old file as it was."""
    folder = os.path.join(s.artifacts, "read-only")
    if os.path.isdir(folder):
        os.chmod(folder, 0o755)
        shutil.rmtree(folder)
    os.makedirs(folder)
    old = os.path.join(folder, "upc-a.png")
    with open(old, "wb") as f:
        f.write(b"the old picture")
    os.chmod(folder, 0o555)
    try:
        # Root writes into any folder unless it gives up overriding permissions.
        if os.geteuid() == 0:
            program_argv = ["setpriv", "--bounding-set=-dac_override,-dac_read_search", "--", program]
        else:
            program_argv = [program]
        background = start(s, program_argv)
        s.click_centre(BUTTON_DRAW)
        wait_for_drawing(s, INITIAL_DRAWING, background, "\"Generisi\" to draw the initial pattern")
        # The file exists, so the dialog asks first; "y" answers yes.
        save_through_dialog(s, old, then=["y"])
        box = wait_for_window(s, "^upcbars$", "a message box about the failed save")
        s.save(settled_screenshot(s), "save_failed")
        with open(old, "rb") as f:
            if f.read() != b"the old picture":
                raise TestFailure("the failed save changed the old file")
        if os.listdir(folder) != ["upc-a.png"]:
            raise TestFailure(f"the failed save left {sorted(os.listdir(folder))} in the folder")
        s.xdotool("windowactivate", "--sync", box, check=False)
        s.key("Return")
        wait_until_gone(s, "^upcbars$", "the message box to close on Return")
        if s.program.poll() is not None:
            raise TestFailure(f"the program ended with {s.program.returncode} after the failed save")
    finally:
        os.chmod(folder, 0o755)


def case_picture_menu(s, program):
    """The menu's items are disabled until something is drawn; the Menu key and Shift+F10 open it too."""
    start(s, program)
    open_menu(s)
    s.key("s")
    deadline = time.monotonic() + 1.0
    while time.monotonic() < deadline:
        if visible_windows(s, SAVE_DIALOG):
            raise TestFailure("\"Save picture as…\" opened the dialog before anything was drawn")
        time.sleep(0.05)
    s.key("Escape")

    s.click_centre(BUTTON_DRAW)   # draws, and leaves the focus on the button
    for keys in (["Menu"], ["shift+F10"]):
        choose_save(s, lambda: with_menu(s, lambda: s.key(*keys)))
        s.key("Escape")
        wait_until_gone(s, SAVE_DIALOG, f"the save dialog opened through {keys[0]} to close on Escape")


def case_field_menu_with_silent_clipboard_owner(s, program):
    """A field's menu shows at once while the clipboard's owner never answers: the window does not
    wait on another program before it can offer Paste."""
    background = start(s, program)
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], env=s.environment(),
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        owner.stdin.write(b"1234" * 1024)
        owner.stdin.close()
        wait_until(lambda: clipboard(s, "TARGETS") is not None, "xclip to own the clipboard")
        owner.send_signal(signal.SIGSTOP)
        x, y = EDIT1[0] + EDIT1[2] // 2, EDIT1[1] + EDIT1[3] // 2
        below = (x, EDIT1[1] + EDIT1[3] + 4, x + 80, EDIT1[1] + EDIT1[3] + 60)
        plain = bytes(background) * ((below[2] - below[0]) * (below[3] - below[1]))
        if s.screenshot().region_bytes(*below) != plain:
            raise TestFailure(f"the area {below} below the field is not plain background before the menu")
        began = time.monotonic()
        s.xdotool("mousemove", str(s.origin[0] + x), str(s.origin[1] + y), "click", "3")
        wait_until(lambda: s.screenshot().region_bytes(*below) != plain,
                   "the field's menu to show below the click", timeout=3.0)
        shown_after = time.monotonic() - began
        s.save(s.screenshot(), "field_menu")
        s.key("Escape")
        print(f"  menu shown after {shown_after:.2f} s")
    finally:
        owner.send_signal(signal.SIGCONT)
        owner.kill()
        owner.wait()


def ink_columns(image, rect):
    """The columns inside rect, less its frame, where text is drawn: pixels darker than mid grey."""
    left, top, width, height = rect
    columns = []
    for x in range(left + 4, left + width - 4):
        for y in range(top + height // 4, top + 3 * height // 4):
            r, g, b = image.pixel(x, y)
            if (r * 299 + g * 587 + b * 114) // 1000 < 128:
                columns.append(x)
                break
    return columns


def case_right_to_left_first(s, program):
    """Digits typed after a Hebrew letter stay in a field laid out left to right: the text starts at
    the field's left, where a field turned right to left would push it to its right end."""
    start(s, program)
    s.click_centre(EDIT2)
    s.key("ctrl+a", "BackSpace")
    s.type("\u05d0")
    s.type("0123")
    left, _, width, _ = EDIT2

    def typed(image):
        ink = ink_columns(image, EDIT2)
        return ink if len(ink) > 40 and ink[-1] - ink[0] > 70 else None

    ink = wait_for_band(s, typed, "the letter and four digits in the digits field", None,
                        reason=lambda image: f"the field shows ink at columns {ink_columns(image, EDIT2)[:3]}...")
    if ink[0] > left + 14 or ink[-1] > left + width // 2:
        raise TestFailure(f"the text spans columns {ink[0]} to {ink[-1]} of a field from {left} to {left + width}: "
                          "it no longer starts at the field's left")
    s.save(s.screenshot(), "right_to_left_first")


def case_mebibyte_field(s, program):
    """A mebibyte in the pattern field, built by copying and pasting it into itself: a click into it,
    a key typed at its end, and the whole text read back through the clipboard by another program."""
    background = start(s, program)
    s.click_centre(EDIT1)
    s.key("End")
    doublings = 16  # 16 characters doubled 16 times: 1 MiB
    for _ in range(doublings):
        s.key("ctrl+a", "ctrl+c", "End", "ctrl+v")
    big = INITIAL_PATTERN * (1 << doublings)
    s.click_centre(EDIT1)
    s.key("End")
    s.type("4")
    s.click_centre(BUTTON_DRAW)
    expected = drawing(big[:95], 0)
    wait_for_drawing(s, expected, background, "\"Generisi\" to draw the mebibyte's first 95 elements")

    s.click_centre(EDIT1)
    s.key("ctrl+a", "ctrl+c")
    want = big + "4"
    seen = {}

    def read_back():
        data = clipboard(s, "UTF8_STRING")
        seen["text"] = data.decode("utf-8", "replace") if data is not None else None
        return seen["text"] == want

    try:
        wait_until(read_back, "the field's whole text, typed key included, on the clipboard", timeout=20)
    except TestFailure as failure:
        text = seen.get("text")
        raise TestFailure(f"{failure}; the clipboard held {len(text) if text is not None else 'no'} characters, "
                          f"ending {text[-20:] if text else ''!r}; expected {len(want)} ending {want[-20:]!r}") from None
    s.save(s.screenshot(), "mebibyte_field")


def ink_box(image, rect, background, margin):
    """(left, top, width, height) of everything not background around rect, margin pixels beyond it."""
    left, top, width, height = rect
    x0, y0 = max(0, left - margin), max(0, top - margin)
    x1, y1 = min(image.width, left + width + margin), min(image.height, top + height + margin)
    plain = bytes(background) * (x1 - x0)
    xs, ys = [], []
    for y in range(y0, y1):
        row = image.row_bytes(y, x0, x1)
        if row == plain:
            continue
        ys.append(y)
        xs += [x0 + i // 3 for i in range(0, len(row), 3) if row[i:i + 3] != plain[i:i + 3]]
    if not xs:
        return None
    return (min(xs), min(ys), max(xs) + 1 - min(xs), max(ys) + 1 - min(ys))


HIGH_DPI_SCALE = 2


def case_high_dpi(s, program):
    check_scaled_window(s, program, str(HIGH_DPI_SCALE))


def case_high_dpi_fractional(s, program):
    # A fractional factor is rounded down to a whole one, so bars stay whole device pixels
    # and the window is no larger than asked.
    check_scaled_window(s, program, "2.5")


def check_scaled_window(s, program, asked):
    k = HIGH_DPI_SCALE
    s.start([program], env={"QT_SCALE_FACTOR": asked})
    # Qt scales the whole screen's logical geometry, so the designed position doubles with the size.
    if s.origin != scaled(WINDOW_POS, k) or s.size != scaled(WINDOW_SIZE, k):
        raise TestFailure(f"at scale {k} the window is at {s.origin} size {s.size}, expected "
                          f"{scaled(WINDOW_POS, k)} size {scaled(WINDOW_SIZE, k)}")
    background = wait_painted(s, k)
    image = s.screenshot("high_dpi_start")
    # The controls lie 14 or more device pixels apart, so a margin of 6 sees no neighbour.
    for name, control in zip(CONTROL_NAMES, CONTROLS):
        box = ink_box(image, scaled(control, k), background, margin=6)
        if box != scaled(control, k):
            raise TestFailure(f"at scale {k} {name} covers {box}, expected {scaled(control, k)} "
                              f"(its layout {control} doubled)")

    # One module is 8 device pixels: the drawing is the one at scale 1, every run doubled.
    s.click_centre(scaled(BUTTON_DRAW, k))
    image = wait_for_drawing(s, scaled(INITIAL_DRAWING, k), background,
                             f"\"Generisi\" to draw the initial pattern at scale {k}", k)
    s.save(image.crop(0, 0, image.width, BAND_BOTTOM * k + k), "high_dpi_generate")

    s.click_centre(scaled(BUTTON_UPC, k))
    s.click_centre(scaled(BUTTON_DRAW, k))
    expected = scaled(drawing(ENCODED_INITIAL_DIGITS, 0), k)
    image = wait_for_drawing(s, expected, background,
                             f"the bars of \"01234567890\" ending at device x {expected[-1][1]}", k)
    s.save(image.crop(0, 0, image.width, BAND_BOTTOM * k + k), "high_dpi_encode_then_generate")


def start_framed(s, program):
    """Start upcbars under openbox, wait until it is framed at its designed place and painted; gives the background."""
    s.start_window_manager(os.path.join(HERE, "openbox-rc.xml"))
    s.start([program])
    seen = {}

    def framed():
        extents = s.x.get_cardinals(s.window, "_NET_FRAME_EXTENTS")
        x, y, width, height, border = s.x.get_geometry(s.frame())
        s.locate()
        seen.update(extents=extents, outer=(x, y, width + 2 * border, height + 2 * border),
                    client=s.origin + s.size)
        if not extents or len(extents) != 4 or seen["outer"] != WINDOW_POS + WINDOW_SIZE:
            return False
        left, right, top, bottom = extents
        return seen["client"] == (x + left, y + top, WINDOW_SIZE[0] - left - right, WINDOW_SIZE[1] - top - bottom)

    try:
        wait_until(framed, "the frame at its designed place and size around a client area less the frame")
    except TestFailure as failure:
        raise TestFailure(f"{failure}; last seen: frame {seen.get('outer')} (x, y, width, height), client "
                          f"{seen.get('client')}, _NET_FRAME_EXTENTS {seen.get('extents')} "
                          f"(left, right, top, bottom)") from None
    if not any(seen["extents"]):
        raise TestFailure("openbox reports no frame at all, so this case shows nothing a bare server does not")
    return wait_painted(s)


def case_window_manager(s, program):
    background = start_framed(s, program)
    s.click_centre(BUTTON_DRAW)
    image = wait_for_drawing(s, INITIAL_DRAWING, background,
                             "\"Generisi\" to draw the initial pattern at client x 0 inside the frame")
    s.save(image, "window_manager_generate")

    close_and_expect_exit(s, "under openbox")


# (QT_QPA_PLATFORM or None, further environment, what the one line names, in order)
UNREACHABLE = {"DISPLAY": ":65000", "WAYLAND_DISPLAY": "upcbars-no-such-compositor"}
NO_DISPLAY = [
    (None, {}, ["neither DISPLAY nor WAYLAND_DISPLAY is set"]),
    ("xcb", {}, ["tried xcb (DISPLAY is not set)"]),
    ("wayland;xcb", {}, ["tried wayland (WAYLAND_DISPLAY is not set)", ", xcb (DISPLAY is not set)"]),
    ("wayland:foo;XCB", {}, ["tried wayland (WAYLAND_DISPLAY is not set)", ", xcb (DISPLAY is not set)"]),
    # Named but not there: Qt tries each in turn and the line gives what each said.
    ("wayland;xcb", UNREACHABLE, ["tried wayland (", "), xcb (", ":65000"]),
]


def resize_client(s, width, height):
    """Ask for a client area of width x height, as dragging the frame would, and wait until it has it."""
    s.xdotool("windowsize", str(s.window), str(width), str(height))

    def resized():
        s.locate()
        return s.size == (width, height)

    wait_until(resized, f"the client area to become {width} x {height}")


SHRUNK_HEIGHT = 300   # cuts the band at half its height


def case_shrink_forgets(s, program):
    background = start_framed(s, program)
    size = s.size
    s.click_centre(BUTTON_DRAW)
    wait_for_drawing(s, INITIAL_DRAWING, background, "\"Generisi\" to draw the initial pattern")

    resize_client(s, size[0], SHRUNK_HEIGHT)
    s.click_centre(BUTTON_UPC)
    s.click_centre(BUTTON_DRAW)
    encoded = filled(drawing(ENCODED_INITIAL_DIGITS, 0), size[0], background)
    wait_for_band(s, lambda image: image if image.runs(BAND_TOP) == encoded else None,
                  "the encoded digits drawn in what is left of the band", background)

    # Rows the window no longer covered were forgotten: growing back uncovers background there.
    resize_client(s, *size)
    image = wait_for_band(s, lambda image: image if image.runs(SHRUNK_HEIGHT) == [(0, size[0], background)]
                          and image.runs(BAND_TOP) == encoded else None,
                          f"rows {SHRUNK_HEIGHT} to {BAND_BOTTOM - 1} to show background after growing back",
                          background, reason=lambda image: f"row {SHRUNK_HEIGHT} shows {image.runs(SHRUNK_HEIGHT)[:6]}")
    s.save(image, "grown_back")
    for y in range(BAND_TOP, BAND_BOTTOM):
        want = encoded if y < SHRUNK_HEIGHT else [(0, size[0], background)]
        if image.runs(y) != want:
            raise TestFailure(f"after growing back row {y} shows {image.runs(y)[:6]}, expected {want[:6]}")


def half_height_columns(image, background):
    """Columns whose lower half of the band shows something other than its upper half or the background."""
    top = image.row_bytes(BAND_TOP)
    lower = [image.row_bytes(y) for y in range(SHRUNK_HEIGHT, BAND_BOTTOM)]
    columns = []
    for x in range(image.width):
        upper = top[x * 3:x * 3 + 3]
        for row in lower:
            pixel = row[x * 3:x * 3 + 3]
            if pixel != upper and pixel != bytes(background):
                columns.append(x)
                break
    return columns


def case_shrink_while_scrolling(s, program):
    background = start_framed(s, program)
    size = s.size
    s.click_centre(BUTTON_SCROLL)
    wait_for_scroll_frame(s, background, SCROLL_START - 20, "the drawing to scroll 20 pixels")
    # The drawing ends in 16 pixels of white after a black bar: once it has moved further than that
    # in half a band, the lower half keeps bars from before the shrink wherever it was not forgotten.
    def moved_on(what):
        start = s.screenshot().runs(BAND_TOP, 1)[0][1]
        return wait_for_band(s, lambda image: image if image.runs(BAND_TOP, 1)[0][1] < start - 40 else None,
                             what, background)

    resize_client(s, size[0], SHRUNK_HEIGHT)
    moved_on("the drawing to move on 40 pixels in half a band")
    resize_client(s, *size)
    image = moved_on("the drawing to move on 40 pixels after growing back")
    s.save(image, "scrolled_after_growing_back")
    columns = half_height_columns(image, background)
    if columns:
        raise TestFailure(f"{len(columns)} columns show bars of half the band's height, from x {columns[0]} "
                          f"to {columns[-1]}: rows {SHRUNK_HEIGHT} on keep what was drawn before the shrink")


def case_no_display(_s, program):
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
                done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True,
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


def case_platform_fallback(s, program):
    # Only an X server is there: Qt passes over Wayland to the next entry, and so does the program.
    s.start([program], env={"QT_QPA_PLATFORM": "wayland;xcb"})
    if s.origin != WINDOW_POS or s.size != WINDOW_SIZE:
        raise TestFailure(f"window at {s.origin} size {s.size}, expected {WINDOW_POS} size {WINDOW_SIZE}")
    wait_painted(s)


# (QT_SCALE_FACTOR, the whole factor the window is shown at, whether the program warns)
SCALE_FACTORS = [
    ("0", 1, True),
    ("-1", 1, True),
    ("abc", 1, True),
    ("nan", 1, True),
    ("1\n2", 1, True),
    ("0.5", 1, False),
    ("1.5", 1, False),
    ("2.99", 2, False),
    ("100", 8, False),
]


def case_scale_factor_settings(s, program):
    for asked, k, warns in SCALE_FACTORS:
        s.start([program], env={"QT_SCALE_FACTOR": asked})
        what = f"QT_SCALE_FACTOR={asked!r}"
        if s.origin != scaled(WINDOW_POS, k) or s.size != scaled(WINDOW_SIZE, k):
            raise TestFailure(f"{what}: window at {s.origin} size {s.size}, expected scale {k}: "
                              f"{scaled(WINDOW_POS, k)} size {scaled(WINDOW_SIZE, k)}")
        if k == 1:
            wait_painted(s)
        s.program.kill()
        s.program.wait(timeout=10)
        lines = program_output(s).splitlines()
        expected = 1 if warns else 0
        if len(lines) != expected or (warns and "QT_SCALE_FACTOR" not in lines[0]):
            raise TestFailure(f"{what}: expected {'one warning line naming QT_SCALE_FACTOR' if warns else 'no output'}, "
                              f"the program printed {lines}")


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}
NEEDS_NO_SERVER = {"no_display"}
ENDS_PROGRAM = {"close_while_scrolling", "wayland", "window_destroyed", "server_dies_while_scrolling", "window_manager", "no_display", "scale_factor_settings"}
# Room for the whole window at scale 2, where position and size both double.
HIGH_DPI_SCREEN = tuple(2 * (pos + size) + 104 for pos, size in zip(WINDOW_POS, WINDOW_SIZE))
SCREENS = {"high_dpi": HIGH_DPI_SCREEN, "high_dpi_fractional": HIGH_DPI_SCREEN}


def run(name, program, artifacts):
    folder = os.path.join(artifacts, name)
    began = time.monotonic()
    try:
        if name in NEEDS_NO_SERVER:
            CASES[name](None, program)
        else:
            with Session(folder, SCREENS.get(name, SCREEN)) as s:
                try:
                    CASES[name](s, program)
                    if name not in ENDS_PROGRAM and s.program.poll() is not None:
                        raise TestFailure(f"the program exited with {s.program.returncode} during the case")
                except BaseException:
                    if s.x is not None and s.origin is not None:
                        try:
                            print(f"  screenshot: {s.save(s.screenshot(), 'failure')}")
                        except Exception as shot_error:  # the server may be gone too
                            print(f"  no failure screenshot: {shot_error}")
                    raise
    except TestFailure as failure:
        print(f"FAIL {name} ({time.monotonic() - began:.1f} s): {failure}")
        log = os.path.join(folder, "program.log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                tail = f.read()[-2000:]
            if tail:
                print(f"  program output:\n{tail}")
        return False
    except Exception:
        print(f"ERROR {name} ({time.monotonic() - began:.1f} s)")
        traceback.print_exc(file=sys.stdout)
        return False
    print(f"PASS {name} ({time.monotonic() - began:.1f} s)")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts", default=os.path.join(tempfile.gettempdir(), "upcbars-e2e"))
    parser.add_argument("cases", nargs="*", help=f"any of {', '.join(CASES)}; all when none")
    args = parser.parse_args()
    unknown = [c for c in args.cases if c not in CASES]
    if unknown:
        parser.error(f"unknown case {', '.join(unknown)}")
    if not os.access(args.program, os.X_OK):
        parser.error(f"{args.program} is not an executable")
    results = [run(name, os.path.abspath(args.program), args.artifacts) for name in args.cases or CASES]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
