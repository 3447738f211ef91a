"""The fields and the keyboard: Enter on the buttons, a field's menu while the clipboard's
owner never answers, right-to-left text typed first, and a mebibyte in a field."""

import signal
import subprocess
import time

from cases import case
from session import TestFailure, wait_until
from window import (
    BUTTON_DRAW, EDIT1, EDIT2, ENCODED_INITIAL_DIGITS, INITIAL_PATTERN, MOST_ELEMENTS, SCROLL_START, band_mismatch,
    clipboard, drawing, start, wait_for_band, wait_for_drawing, wait_for_scroll_frame, wait_until_still,
)


@case(browser=True)
def enter_on_buttons(s, program):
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


@case
def field_menu_with_silent_clipboard_owner(s, program):
    """A field's menu shows at once while the clipboard's owner never answers: the window does not
    wait on another program before it can offer Paste."""
    background = start(s, program)
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], env=s.clipboard_environment(),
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


@case(not_on_windows="Qt lays a field out right to left when its text begins with a right-to-left letter; the "
                     "system's EDIT control keeps the alignment of the style it was made with")
def right_to_left_first(s, program):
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


@case(not_on_windows="Wine's EDIT control takes time quadratic in its text: a bare EDIT in a hand-written "
                     "Win32 program needs 10 s to double 32 KiB by pasting it, so a mebibyte would take hours, for the "
                     "program as for any other; what Windows' own EDIT does with it only real Windows shows")
def mebibyte_field(s, program):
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
    expected = drawing(big[:MOST_ELEMENTS], 0)
    wait_for_drawing(s, expected, background, f"\"Generisi\" to draw the mebibyte's first {MOST_ELEMENTS} elements")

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
