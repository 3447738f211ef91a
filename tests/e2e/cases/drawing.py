"""Drawing and scrolling: "Generisi" and "UPC u trake" draw the bars, "<<<<<" moves
them left and stops them, and a window covered or minimised while they move shows a
whole frame again."""

import subprocess
import time

from cases import case
from session import TestFailure, wait_until
from window import (
    BAND_BOTTOM, BAND_TOP, BLACK, BUTTON_DRAW, BUTTON_SCROLL, BUTTON_UPC, ENCODED_INITIAL_DIGITS,
    INITIAL_DRAWING, INITIAL_PATTERN, SCROLL_START, drawing, expect_band, scroll_frame, start, start_framed,
    wait_for_band, wait_for_drawing, wait_for_scroll_frame, wait_until_still,
)


@case(browser=True)
def generate_first(s, program):
    background = start(s, program)
    s.click_centre(BUTTON_DRAW)
    image = wait_for_drawing(s, INITIAL_DRAWING, background, "\"Generisi\" to draw the initial pattern at x 0")
    s.save(image, "generate_first")


@case(browser=True)
def encode_then_generate(s, program):
    background = start(s, program)
    s.click_centre(BUTTON_UPC)
    s.click_centre(BUTTON_DRAW)
    expected = drawing(ENCODED_INITIAL_DIGITS, 0)
    assert expected[-1][1] == 380
    image = wait_for_drawing(s, expected, background, "the bars of \"01234567890\" ending at x 380")
    s.save(image, "encode_then_generate")


@case(browser=True)
def scroll(s, program):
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


@case
def uncovered_while_scrolling(s, program):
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


@case
def minimised_while_scrolling(s, program):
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
