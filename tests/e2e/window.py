"""upcbars's window as every case sees it: where its controls stand and what they say, read
from app/Unit1.dfm, and the band of bars, read from the renderer's constants (facts.py); what
the band must show; starting the program and waiting on its screenshots; its menu, the
clipboard and how the program ends."""

import itertools
import os
import subprocess
import time

import facts
from session import TestFailure, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
LAYOUT = facts.read_layout()
CONSTANTS = facts.read_constants()

# Where the window and its controls stand, (left, top, width, height) in the client area.
BOUNDS = facts.layout_bounds(LAYOUT)
TITLE = facts.title(LAYOUT)
WINDOW_POS = BOUNDS["Form1"][:2]
WINDOW_SIZE = BOUNDS["Form1"][2:]
EDIT2 = BOUNDS["Edit2"]          # digits
EDIT1 = BOUNDS["Edit1"]          # width pattern
BUTTON_UPC = BOUNDS["Button3"]   # "UPC u trake"
BUTTON_DRAW = BOUNDS["Button1"]  # "Generisi"
BUTTON_SCROLL = BOUNDS["Button2"]  # "<<<<<"
CONTROL_NAMES = ("Edit2", "Edit1", "Button3", "Button1", "Button2")
CONTROLS = tuple(BOUNDS[name] for name in CONTROL_NAMES)
# What a screen reader names each control: the layout's accessible name, else its caption.
ACCESSIBLE_NAMES = {name: LAYOUT[name].get("AccessibleName", LAYOUT[name].get("Caption")) for name in CONTROL_NAMES}
SAVE_DIALOG_TITLE = LAYOUT["SaveDialog1"]["Title"]
BAND_TOP = facts.constant(CONSTANTS, "BandTop")
BAND_BOTTOM = facts.constant(CONSTANTS, "BandBottom")

WHITE = facts.rgb(facts.constant(CONSTANTS, "SpaceColor"))
BLACK = facts.rgb(facts.constant(CONSTANTS, "BarColor"))
AQUA = facts.rgb(facts.constant(CONSTANTS, "StartBlockColor"))

INITIAL_PATTERN = LAYOUT["Edit1"]["Text"]
# The drawing of INITIAL_PATTERN at x 0, written out by hand rather than derived: the one
# table every suite compares with, tests/support/InitialDrawing.h.
INITIAL_DRAWING = facts.read_runs(os.path.join(HERE, "..", "support", "InitialDrawing.h"))
# The width pattern of the initial digits "01234567890".
ENCODED_INITIAL_DIGITS = facts.read_string(os.path.join(HERE, "..", "support", "InitialDrawing.h"),
                                           "EncodedInitialDigits")

QUIET_ZONE = facts.constant(CONSTANTS, "QuietZoneWidth")
PIXELS_PER_MODULE = facts.constant(CONSTANTS, "PixelsPerModule")
SCROLL_START = facts.constant(CONSTANTS, "ScrollStartX")
MOST_ELEMENTS = facts.constant(CONSTANTS, "MostElements")   # drawn of a longer pattern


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


def start(s, program, wrapper=()):
    """Start upcbars (through the wrapper's command line, if any) and wait until its window has painted; gives
    the background colour."""
    s.start([*wrapper, *program.argv])
    if getattr(program, "browser", False):
        expect_page_placement(s)
    elif program.windows:
        expect_windows_placement(s, program)
    elif s.origin != WINDOW_POS or s.size != WINDOW_SIZE:
        raise TestFailure(f"window at {s.origin} size {s.size}, expected {WINDOW_POS} size {WINDOW_SIZE}")
    return wait_painted(s)


def expect_windows_placement(s, program):
    """The Windows program's window has the layout's outer rectangle, frame included, as Windows counts it, and
    the X window shows just its client area."""
    outer, client = program.window_rects(s)
    if outer != WINDOW_POS + WINDOW_SIZE:
        raise TestFailure(f"Windows has the window at {outer[:2]} size {outer[2:]}, expected {WINDOW_POS} size "
                          f"{WINDOW_SIZE} (its client area: {client})")
    left, top = client[0] - outer[0], client[1] - outer[1]
    if not (0 < left and 0 < top and client[2] < outer[2] and client[3] < outer[3]):
        raise TestFailure(f"the client area {client} does not lie inside the frame {outer}")


def expect_page_placement(s):
    """The web page's client area, #Form1, is the layout's outer size at the page's top-left; the page draws no
    frame of its own around it."""
    if s.origin != (0, 0) or s.size != WINDOW_SIZE:
        raise TestFailure(f"#Form1 at {s.origin} size {s.size}, expected the page's top-left, size {WINDOW_SIZE}")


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


# -- under a window manager -----------------------------------------------

def start_framed(s, program, outer=WINDOW_POS + WINDOW_SIZE):
    """Start upcbars under openbox, wait until it is framed at its designed place (or outer, the frame's (x, y,
    width, height), where the screen is too small for it) and painted; gives the background.

    The Windows program's frame is Windows' own, which openbox's stands in for under Wine: there
    the window's place and size are what Windows reports, as start() checks."""
    s.start_window_manager(os.path.join(HERE, "openbox-rc.xml"))
    if program.windows:
        return start(s, program)
    s.start(program.argv)
    seen = {}

    def framed():
        extents = s.x.get_cardinals(s.window, "_NET_FRAME_EXTENTS")
        x, y, width, height, border = s.x.get_geometry(s.frame())
        s.locate()
        seen.update(extents=extents, outer=(x, y, width + 2 * border, height + 2 * border),
                    client=s.origin + s.size)
        if not extents or len(extents) != 4 or seen["outer"] != tuple(outer):
            return False
        left, right, top, bottom = extents
        return seen["client"] == (x + left, y + top, outer[2] - left - right, outer[3] - top - bottom)

    try:
        wait_until(framed, f"the frame at {tuple(outer)} (x, y, width, height) around a client area less the frame")
    except TestFailure as failure:
        raise TestFailure(f"{failure}; last seen: frame {seen.get('outer')} (x, y, width, height), client "
                          f"{seen.get('client')}, _NET_FRAME_EXTENTS {seen.get('extents')} "
                          f"(left, right, top, bottom)") from None
    if not any(seen["extents"]):
        raise TestFailure("openbox reports no frame at all, so this case shows nothing a bare server does not")
    return wait_painted(s)


# -- the window's menu and the clipboard ----------------------------------

FREE_AREA = (700, 520)   # client point below the band, away from every control


def open_menu(s, at=FREE_AREA):
    """Right-click at a client point and wait for the menu to show."""
    with_menu(s, lambda: s.xdotool("mousemove", str(s.origin[0] + at[0]), str(s.origin[1] + at[1]), "click", "3"))


def with_menu(s, open_with):
    """Run open_with, then wait until the screen changes: the menu has shown and so holds the keyboard."""
    before = s.screenshot().rgb
    open_with()
    wait_until(lambda: s.screenshot().rgb != before, "the menu to open")


def clipboard(s, target):
    done = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"], env=s.clipboard_environment(),
                          capture_output=True, timeout=10)
    return done.stdout if done.returncode == 0 else None


# -- what the program says and how it ends --------------------------------

def program_output(s):
    """What the program last started in session s printed on standard output and error."""
    with open(os.path.join(s.artifacts, "program.log"), errors="replace") as log:
        return log.read()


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
