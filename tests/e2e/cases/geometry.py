"""Where the window stands and how large: framed by a window manager, shrunk and grown
back, at a high or fractional scale factor, and with every sort of QT_SCALE_FACTOR."""

from cases import case
from session import TestFailure, wait_until
from window import (
    BAND_BOTTOM, BAND_TOP, BUTTON_DRAW, BUTTON_SCROLL, BUTTON_UPC, CONTROLS, CONTROL_NAMES,
    ENCODED_INITIAL_DIGITS, INITIAL_DRAWING, SCROLL_START, WINDOW_POS, WINDOW_SIZE, close_and_expect_exit,
    drawing, filled, program_output, scaled, start_framed, wait_for_band, wait_for_drawing,
    wait_for_scroll_frame, wait_painted,
)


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


# The scale factor given through QT_SCALE_FACTOR, which only the Qt program reads.
QT_SCALE = ("the scale factor comes from QT_SCALE_FACTOR, which only the Qt program reads; the Windows program "
            "takes it from the monitor's resolution")
HIGH_DPI_SCALE = 2
# Room for the whole window at scale 2, where position and size both double.
HIGH_DPI_SCREEN = tuple(2 * (pos + size) + 104 for pos, size in zip(WINDOW_POS, WINDOW_SIZE))


@case(screen=HIGH_DPI_SCREEN, not_on_windows=QT_SCALE)
def high_dpi(s, program):
    check_scaled_window(s, program, str(HIGH_DPI_SCALE))


@case(screen=HIGH_DPI_SCREEN, not_on_windows=QT_SCALE)
def high_dpi_fractional(s, program):
    # A fractional factor is rounded down to a whole one, so bars stay whole device pixels
    # and the window is no larger than asked.
    check_scaled_window(s, program, "2.5")


def check_scaled_window(s, program, asked):
    k = HIGH_DPI_SCALE
    s.start(program.argv, env={"QT_SCALE_FACTOR": asked})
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


# On a screen too small for the designed rectangle the window is moved inside, its size kept: on each axis just
# inside where the size fits, at the screen's edge where it does not. The Windows program's placement is held by
# the window tests: Wine's desktop, shared by every case, has one size whatever the case's X server is.
SCREEN_SIZES = "one size of Wine's desktop for every case; the window tests hold the Windows program's placement"
NARROW_SCREEN = (1280, 1024)
ROOMY_SCREEN = (2400, 1500)


def expect_placed(s, origin, size, what):
    if s.origin != origin or s.size != size:
        raise TestFailure(f"{what}: the window is at {s.origin} size {s.size}, expected {origin} size {size}")


@case(screen=NARROW_SCREEN, not_on_windows=SCREEN_SIZES)
def kept_on_a_narrow_screen(s, program):
    # 351 + 1045 runs 116 pixels off a screen 1280 wide: moved left by as much, the top as designed.
    inside = (NARROW_SCREEN[0] - WINDOW_SIZE[0], WINDOW_POS[1])
    s.start(program.argv)
    expect_placed(s, inside, WINDOW_SIZE, f"on a {NARROW_SCREEN[0]} x {NARROW_SCREEN[1]} screen")
    wait_painted(s)
    s.program.kill()
    s.program.wait(timeout=10)
    # Framed by a window manager, the frame is what is moved inside.
    start_framed(s, program, inside + WINDOW_SIZE)


@case(ends_program=True, not_on_windows=SCREEN_SIZES)
def kept_on_screen_at_scale_2(s, program):
    # At scale 2 the 1600 x 1000 screen counts 800 x 500 of Qt's pixels: too small for the window either way, which
    # goes to its top-left corner at twice its size.
    s.start(program.argv, env={"QT_SCALE_FACTOR": "2"})
    expect_placed(s, (0, 0), scaled(WINDOW_SIZE, 2), "at scale 2 on a 1600 x 1000 screen")


@case(screen=ROOMY_SCREEN, not_on_windows=SCREEN_SIZES)
def moved_back_at_scale_2(s, program):
    # 1200 x 750 of Qt's pixels take the window, though not where it was laid out: moved back to the bottom
    # right corner.
    inside = tuple(2 * (room // 2 - size) for room, size in zip(ROOMY_SCREEN, WINDOW_SIZE))
    s.start(program.argv, env={"QT_SCALE_FACTOR": "2"})
    expect_placed(s, inside, scaled(WINDOW_SIZE, 2), "at scale 2 on a 2400 x 1500 screen")
    wait_painted(s, 2)


@case(ends_program=True)
def window_manager(s, program):
    background = start_framed(s, program)
    s.click_centre(BUTTON_DRAW)
    image = wait_for_drawing(s, INITIAL_DRAWING, background,
                             "\"Generisi\" to draw the initial pattern at client x 0 inside the frame")
    s.save(image, "window_manager_generate")

    close_and_expect_exit(s, "under openbox")


def resize_client(s, width, height):
    """Ask for a client area of width x height, as dragging the frame would, and wait until it has it."""
    s.xdotool("windowsize", str(s.window), str(width), str(height))

    def resized():
        s.locate()
        return s.size == (width, height)

    wait_until(resized, f"the client area to become {width} x {height}")


SHRUNK_HEIGHT = 300   # cuts the band at half its height


@case
def shrink_forgets(s, program):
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


@case
def shrink_while_scrolling(s, program):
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


@case(ends_program=True, screen=HIGH_DPI_SCREEN, not_on_windows=QT_SCALE)
def scale_factor_settings(s, program):
    for asked, k, warns in SCALE_FACTORS:
        s.start(program.argv, env={"QT_SCALE_FACTOR": asked})
        what = f"QT_SCALE_FACTOR={asked!r}"
        # The screen has room for the window at scale 2; at 8 it is too small, and the window goes to its corner.
        origin = scaled(WINDOW_POS, k) if k <= HIGH_DPI_SCALE else (0, 0)
        if s.origin != origin or s.size != scaled(WINDOW_SIZE, k):
            raise TestFailure(f"{what}: window at {s.origin} size {s.size}, expected scale {k}: "
                              f"{origin} size {scaled(WINDOW_SIZE, k)}")
        if k == 1:
            wait_painted(s)
        s.program.kill()
        s.program.wait(timeout=10)
        lines = program_output(s).splitlines()
        expected = 1 if warns else 0
        if len(lines) != expected or (warns and "QT_SCALE_FACTOR" not in lines[0]):
            raise TestFailure(f"{what}: expected {'one warning line naming QT_SCALE_FACTOR' if warns else 'no output'}, "
                              f"the program printed {lines}")
