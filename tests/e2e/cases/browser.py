"""What only the web page has: its elements named and placed by the layout, the speed of its
scrolling, the picture read back from the browser's clipboard and from a download, a reload
starting the program afresh, a start with the server gone (the service worker's copy), and
the page behind another tab.
These run in headless Chromium (web/page.py); the cases of the other modules marked
browser=True run there too."""

import os
import subprocess
import time

from cases import case
from cases.picture import barcode_read, draw_upc_a, expect_picture, expect_read_between_black, labelled
from session import TestFailure, wait_until
from window import (
    BAND_BOTTOM, BAND_TOP, BLACK, BOUNDS, BUTTON_DRAW, BUTTON_SCROLL, BUTTON_UPC, CONTROL_NAMES, EDIT2, FREE_AREA,
    INITIAL_DRAWING, INITIAL_PATTERN, LAYOUT, SCROLL_START, drawing, expect_band, scroll_frame, start, wait_for_band,
    wait_for_drawing, wait_for_scroll_frame, wait_painted, wait_until_still,
)

TICK = 0.030   # seconds between scroll steps of one pixel


@case(browser="only")
def page_layout(s, program):
    """The page's title is the caption; each control is the element named after it, at the layout's place,
    showing the layout's caption or text; Tab goes through them in the layout's tab order."""
    start(s, program)
    title = s.tab.evaluate("document.title")
    if title != LAYOUT["Form1"]["Caption"]:
        raise TestFailure(f"the page's title is {title!r}, expected {LAYOUT['Form1']['Caption']!r}")
    for name in CONTROL_NAMES:
        placed = s.element_rect(name)
        if placed is None or tuple(round(v) for v in placed) != BOUNDS[name]:
            raise TestFailure(f"#{name} at {placed}, expected {BOUNDS[name]} (left, top, width, height)")
        shown = s.tab.evaluate(f"(e => e.tagName === 'INPUT' ? e.value : e.textContent)"
                               f"(document.getElementById({name!r}))")
        expected = LAYOUT[name].get("Text", LAYOUT[name].get("Caption"))
        if shown != expected:
            raise TestFailure(f"#{name} shows {shown!r}, expected {expected!r}")
    canvas = s.tab.evaluate("""(() => {
        const c = document.querySelector("#Form1 canvas"), box = document.getElementById("Form1");
        if (!c) return null;
        const r = c.getBoundingClientRect(), b = box.getBoundingClientRect();
        return [r.left - b.left, r.top - b.top, r.width, r.height];
    })()""")
    if canvas is None or canvas[:2] != [0, 0] or canvas[2] < s.size[0] or canvas[3] < s.size[1]:
        raise TestFailure(f"the canvas stands at {canvas} in #Form1, expected to cover {s.size} from its top-left")

    order = sorted((LAYOUT[name]["TabOrder"], name) for name in CONTROL_NAMES)
    s.click_centre(BOUNDS[order[0][1]])
    visited = [s.tab.evaluate("document.activeElement && document.activeElement.id")]
    for _ in order[1:]:
        s.key("Tab")
        visited.append(s.tab.evaluate("document.activeElement && document.activeElement.id"))
    if visited != [name for _, name in order]:
        raise TestFailure(f"Tab went through {visited}, expected the tab order {[name for _, name in order]}")


@case(browser="only")
def scroll_speed(s, program):
    """The drawing moves one pixel every 30 ms, 33 pixels a second, while the page is shown: not once a frame,
    not two pixels a tick."""
    background = start(s, program)
    s.click_centre(BUTTON_SCROLL)
    pattern_end = drawing(INITIAL_PATTERN, 0)[-1][1]
    first, _ = wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll")
    samples = []
    deadline = time.monotonic() + 3.0
    while time.monotonic() < deadline:
        before = time.monotonic()
        image = s.screenshot()
        at = scroll_frame(image, background, pattern_end)
        if at is not None:
            samples.append(((before + time.monotonic()) / 2, at))
    if len(samples) < 5:
        raise TestFailure(f"only {len(samples)} clean frames in 3 s of scrolling")
    (t0, x0), (t1, x1) = samples[0], samples[-1]
    speed = (x0 - x1) / (t1 - t0)
    # Wide enough for a loaded machine's screenshots, narrow enough to tell a tick from a frame (60 px/s).
    if not 26 <= speed <= 40:
        raise TestFailure(f"the drawing moved {x0 - x1} px in {t1 - t0:.2f} s: {speed:.1f} px/s, "
                          f"expected {1 / TICK:.1f}")
    if any(later[1] > earlier[1] for earlier, later in zip(samples, samples[1:])):
        raise TestFailure(f"the drawing moved right on the way: {[x for _, x in samples]}")


def open_page_menu(s, item):
    """Right-click the form's free area and choose the menu item of that id."""
    s.click(*FREE_AREA, button="right")
    s.click_element(item, f"the menu's #{item} to show after a right click")


@case(browser="only")
def picture_from_clipboard(s, program):
    """"Copy picture" puts the drawing on the browser's clipboard as a PNG that zbar reads."""
    _, image = draw_upc_a(s, program)
    s.grant_clipboard()
    open_page_menu(s, "CopyPicture1")

    def offered():
        try:
            types = s.clipboard_types()
        except Exception:
            return None
        return types if "image/png" in types else None

    try:
        wait_until(offered, "the clipboard to hold image/png", timeout=5)
    except TestFailure as failure:
        raise TestFailure(f"{failure}; the page says {s.page_text()[:300]!r}") from None
    png = os.path.join(s.artifacts, "clipboard.png")
    with open(png, "wb") as f:
        f.write(s.clipboard("image/png"))
    expect_picture(png, labelled(image), "the PNG on the clipboard")
    barcode_read(png)
    expect_read_between_black(png, "the PNG on the clipboard")


def save_as_download(s, name):
    """"Save picture as…", name typed into the page's dialog, Enter: gives the download's name and path."""
    open_page_menu(s, "SavePictureAs1")
    wait_until(lambda: s.element_rect("SaveDialog1"), "the save dialog #SaveDialog1 to show")
    focused = wait_until(lambda: s.tab.evaluate(
        "(d => d && d.contains(document.activeElement) && document.activeElement.tagName === 'INPUT')"
        "(document.getElementById('SaveDialog1'))"), "the save dialog's name field to have the focus")
    assert focused
    s.key("ctrl+a")
    s.type(name)
    s.key("Return")
    saved = s.wait_download(f"saving {name!r}")
    wait_until(lambda: s.element_rect("SaveDialog1") is None, "the save dialog to close")
    return saved


@case(browser="only")
def picture_from_download(s, program):
    """"Save picture as…" hands the browser a download of the name given, the type's suffix added where none
    was typed; the PNG and the SVG show the drawing's pixels and zbar reads both."""
    _, image = draw_upc_a(s, program)
    band = labelled(image)

    name, png = save_as_download(s, "upc-a")
    if name != "upc-a.png":
        raise TestFailure(f"the download of \"upc-a\" is named {name!r}, expected the PNG type's suffix added")
    expect_picture(png, band, "the downloaded PNG")
    barcode_read(png)
    expect_read_between_black(png, "the downloaded PNG")

    name, svg = save_as_download(s, "upc-a.svg")
    if name != "upc-a.svg":
        raise TestFailure(f"the download of \"upc-a.svg\" is named {name!r}")
    rendered = svg + ".png"
    subprocess.run(["rsvg-convert", svg, "-o", rendered], check=True, timeout=20)
    expect_picture(rendered, band, "the downloaded SVG rendered by rsvg-convert")
    barcode_read(rendered)


@case(browser="only")
def reload_starts_fresh(s, program):
    """A reload while the bars scroll starts the program anew: the layout's texts, nothing drawn, no ticks."""
    background = start(s, program)
    s.click_centre(EDIT2)
    s.key("ctrl+a")
    s.type("99")
    s.click_centre(BUTTON_UPC)
    s.click_centre(BUTTON_SCROLL)
    wait_until(lambda: s.screenshot().pixel(10, BAND_TOP) != background, "the scrolling to paint the band")
    s.reload()
    fresh = s.screenshot()
    if fresh.runs(BAND_TOP) != [(0, fresh.width, background)]:
        # The first frame may still come from before the page was replaced: give it a moment.
        fresh = wait_until(lambda: (lambda i: i if i.runs(BAND_TOP) == [(0, i.width, background)] else None)(
            s.screenshot()), "the reloaded page to show an empty band")
    for name in ("Edit1", "Edit2"):
        if s.value(name) != LAYOUT[name]["Text"]:
            raise TestFailure(f"after the reload #{name} holds {s.value(name)!r}, expected {LAYOUT[name]['Text']!r}")
    time.sleep(10 * TICK)
    if s.screenshot().region_bytes(0, BAND_TOP - 1, fresh.width, BAND_BOTTOM + 1) != \
            fresh.region_bytes(0, BAND_TOP - 1, fresh.width, BAND_BOTTOM + 1):
        raise TestFailure("the band changes after the reload: ticks go on from before it")
    s.click_centre(BUTTON_DRAW)
    wait_for_drawing(s, INITIAL_DRAWING, background, "\"Generisi\" after the reload to draw the initial pattern")


@case(browser="only")
def offline_start(s, program):
    """Once visited, the page starts and draws with its server gone: the service worker has its files."""
    start(s, program)
    try:
        wait_until(lambda: s.tab.evaluate("navigator.serviceWorker && navigator.serviceWorker.controller !== null"),
                   "a service worker to control the page", timeout=15)
    except TestFailure as failure:
        state = s.tab.evaluate("navigator.serviceWorker ? navigator.serviceWorker.getRegistrations()"
                               ".then(r => r.map(x => x.scope + ' ' + (x.active && x.active.state))) : 'none'")
        raise TestFailure(f"{failure}; registrations: {state}") from None
    s.stop_server()
    s.reload()
    background = wait_painted(s)
    s.click_centre(BUTTON_SCROLL)
    first, _ = wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll offline")
    wait_for_scroll_frame(s, background, first, f"the drawing to move left of x {first} offline")
    s.click_centre(BUTTON_SCROLL)
    wait_until_still(s, "the scrolling to stop offline")
    s.click_centre(BUTTON_DRAW)
    image = wait_for_band(s, lambda i: i if i.pixel(INITIAL_DRAWING[1][0], BAND_TOP) == BLACK else None,
                          "\"Generisi\" offline to draw at x 0", background)
    expect_band(image.crop(0, 0, INITIAL_DRAWING[-1][1], image.height), INITIAL_DRAWING, background,
                "\"Generisi\" offline")


@case(browser="only")
def hidden_tab(s, program):
    """Behind another tab the browser holds the ticks back (to about one a second); shown again, the
    drawing goes on from where it stood at 33 pixels a second, with no burst of the ticks missed."""
    background = start(s, program)
    s.click_centre(BUTTON_SCROLL)
    pattern_end = drawing(INITIAL_PATTERN, 0)[-1][1]
    at_hiding, _ = wait_for_scroll_frame(s, background, SCROLL_START, "the drawing to scroll")
    hidden_at = time.monotonic()
    s.tab.call("Emulation.setFocusEmulationEnabled", {"enabled": False})   # which keeps a page shown, too
    other = s.browser.new_tab()
    s.browser.call("Target.activateTarget", {"targetId": other.target})
    wait_until(lambda: s.tab.evaluate("document.visibilityState") == "hidden", "the page to be hidden")
    time.sleep(3)
    shown_at = time.monotonic()
    s.browser.call("Target.activateTarget", {"targetId": s.tab.target})
    other.close()
    s.tab.call("Emulation.setFocusEmulationEnabled", {"enabled": True})
    wait_until(lambda: s.tab.evaluate("document.visibilityState") == "visible", "the page to be shown again")
    image = wait_until(lambda: (lambda i: i if scroll_frame(i, background, pattern_end) is not None else None)(
        s.screenshot()), "a clean frame once shown again")
    at_showing = scroll_frame(image, background, pattern_end)
    seen_at = time.monotonic()
    moved, hidden = at_hiding - at_showing, shown_at - hidden_at
    visible = seen_at - shown_at
    # Ticks while shown, plus fewer than half those the hidden seconds would have had.
    if moved > (visible + hidden / 2) / TICK + 3:
        raise TestFailure(f"the drawing moved {moved} px over {hidden:.1f} s hidden and {visible:.1f} s shown: the "
                          f"ticks missed while hidden were made up")
    if moved < 1:
        raise TestFailure("the drawing did not move across the page being hidden and shown")
    wait_for_scroll_frame(s, background, at_showing, "the drawing to keep scrolling once shown again")
