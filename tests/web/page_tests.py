#!/usr/bin/env python3
"""The browser platform part in a real headless Chromium: the page of the real TForm1,
built from its layout, driven through the DevTools protocol as a person would (mouse,
keys), judged by what the page shows (screenshots, the canvas, the elements found by
their ids) and by what reaches the clipboard and the downloads folder.

    page_tests.py --site build/web/site [--broken-site DIR] --artifacts DIR CASE...
    page_tests.py --list

Each case runs in a Chromium of its own (the end-to-end harness's client, tests/e2e/web),
its log in the artifacts folder.
"""

import argparse
import base64
import json
import os
import shutil
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from page_driver import Browser, Image, Page, SiteServer, wait_for  # noqa: E402

CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


# What the layout and the program's rules say the page holds.
FORM_SIZE = (1045, 644)
LAYOUT = {"Edit1": (0, 64, 1017, 45), "Button1": (528, 8, 153, 49), "Button2": (696, 8, 153, 49),
          "Edit2": (24, 8, 257, 45), "Button3": (296, 8, 209, 49)}
TAB_ORDER = ["Edit1", "Button1", "Button2", "Edit2", "Button3"]
BAND = (200, 400)
BTN_FACE = (240, 240, 240)
WHITE, BLACK, AQUA = (255, 255, 255), (0, 0, 0), (0x80, 0xFF, 0xFF)
QUIET_ZONE, MODULE, MOST_ELEMENTS = 40, 4, 95


def elements(pattern):
    drawn = ""
    for c in pattern[:MOST_ELEMENTS]:
        if c not in "1234":
            break
        drawn += c
    return drawn


def draw_row(row, pattern, start):
    """One row of the band as the drawing puts it onto `row` (a list of colours)."""
    def fill(left, right, colour):
        for x in range(max(left, 0), min(right, len(row))):
            row[x] = colour
    fill(start, start + QUIET_ZONE, WHITE)
    x = start + QUIET_ZONE
    for i, c in enumerate(elements(pattern)):
        width = int(c) * MODULE
        fill(x, x + width, BLACK if i % 2 == 0 else WHITE)
        x += width
    return row


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError(f"{what}: {actual!r}, expected {expected!r}")


def row_mismatch(actual, expected):
    """The first columns where two rows differ, as text, or None."""
    wrong = [x for x in range(min(len(actual), len(expected))) if actual[x] != expected[x]]
    if len(actual) != len(expected):
        return f"{len(actual)} columns, expected {len(expected)}"
    if not wrong:
        return None
    shown = ", ".join(f"x {x}: {actual[x]} not {expected[x]}" for x in wrong[:6])
    return f"{len(wrong)} columns differ ({shown})"


class Run:
    """One case: a site served, a Chromium, its page showing the program."""

    def __init__(self, options, name, scale=1, width=1280, height=800, site=None):
        self.folder = os.path.join(options.artifacts, name)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.site = SiteServer(site or options.site).start()
        self.browser = None
        self.start_browser(width=width, height=height, scale=scale)
        self.origin = self.site.origin

    def start_browser(self, width=1280, height=800, scale=1):
        if self.browser:
            self.browser.stop()
        self.browser = Browser(self.folder, window=(width, height), scale=scale)
        self.browser.start()
        self.page = Page(self.browser)
        self.scale = scale

    def open(self, ready="document.getElementById('Form1') !== null && document.getElementById('upcbars-status') === null"):
        self.page.navigate(self.site.url, ready)

    def close(self, failed):
        if failed:
            try:
                with open(os.path.join(self.folder, "failure.png"), "wb") as f:
                    f.write(self.page.tab.screenshot_png())
            except Exception:
                pass
        self.browser.stop()
        self.site.stop()

    # What the page shows.
    def band_row(self, y, source="screen"):
        """Row y of the form's client area in device pixels, from a screenshot or the canvas itself."""
        width = FORM_SIZE[0] * self.scale
        if source == "canvas":
            values = self.page.evaluate(
                f"Array.from(document.querySelector('#Form1 > canvas').getContext('2d')"
                f".getImageData(0, {y}, {width}, 1).data)")
            return [tuple(values[i:i + 3]) for i in range(0, len(values), 4)]
        shot = self.page.screenshot((0, y / self.scale, FORM_SIZE[0], 1 / self.scale))
        return shot.rows[0][:width]

    def value(self, element_id):
        return self.page.evaluate(f"document.getElementById('{element_id}').value")

    def active(self):
        return self.page.evaluate("document.activeElement ? document.activeElement.id : null")

    def menu_shown(self):
        return self.page.evaluate(
            "(() => { const m = document.getElementById('PopupMenu1'); return !!m && m.style.display !== 'none'; })()")

    def message_box(self):
        """The message box's title and text while it is open, else None."""
        return self.page.evaluate(
            "(() => { const d = document.querySelector('[role=alertdialog]');"
            " return d && d.open ? [d.querySelector('h2').textContent, d.querySelector('p').textContent] : null; })()")

    def choose(self, item_id):
        self.page.click_element(item_id)

    def open_menu_on_form(self):
        self.page.click(20, 500, button="right")
        wait_for(self.menu_shown, what="the popup menu")


def scaled(row, scale):
    return [colour for colour in row for _ in range(scale)]


@case
def layout_and_names(run):
    """The form's box at the page's top-left, every control where the layout puts it and
    named by its component, the caption as the title, fonts, the canvas covering it."""
    run.open()
    page = run.page
    expect_equal(page.evaluate("document.title"), "Form1", "the page's title")
    expect_equal(page.box("Form1"), [0, 0, *FORM_SIZE], "#Form1's box")
    for name, bounds in LAYOUT.items():
        expect_equal(page.box(name), list(bounds), f"#{name}'s box")
        font = page.evaluate(f"(() => {{ const s = getComputedStyle(document.getElementById('{name}'));"
                             " return [s.fontSize, s.fontFamily]; })()")
        expect_equal(font[0], "32px", f"#{name}'s font size")
        expect(font[1].startswith('"MS Sans Serif"') and font[1].endswith("sans-serif"),
               f"#{name}'s font family is {font[1]}")
    canvas = page.evaluate("(() => { const c = document.querySelector('#Form1 > canvas'); const r = c.getBoundingClientRect();"
                           " return [r.left, r.top, r.width, r.height, c.width, c.height, c.getAttribute('aria-label')]; })()")
    expect_equal(canvas, [0, 0, *FORM_SIZE, *FORM_SIZE, "Picture"], "the canvas: box, device size, name")
    expect_equal([page.evaluate(f"document.getElementById('{n}').textContent") for n in ("Button1", "Button2", "Button3")],
                 ["Generisi", "<<<<<", "UPC u trake"], "the buttons' captions")
    expect_equal([run.value("Edit1"), run.value("Edit2")], ["1112323234124124", "01234567890"], "the fields' texts")
    # What assistive technology reads: every control named (the buttons by their
    # captions), the canvas one picture.
    tree = page.call("Accessibility.getFullAXTree")["nodes"]
    named = {(node.get("role", {}).get("value"), node.get("name", {}).get("value")) for node in tree}
    for role, name in [("button", "Generisi"), ("button", "<<<<<"), ("button", "UPC u trake"),
                       ("textbox", "Width pattern"), ("textbox", "Digits"), ("image", "Picture")]:
        expect((role, name) in named, f"no {role} named {name!r} for assistive technology")
    # Before anything is drawn, the client area is the form's colour.
    expect_equal(set(run.band_row(300)), {BTN_FACE}, "the undrawn band's colours")


@case
def small_viewport_scrolls(run):
    """A viewport smaller than the form: the form keeps its size and the page scrolls."""
    run.start_browser(width=600, height=400)
    run.open()
    expect_equal(run.page.box("Form1"), [0, 0, *FORM_SIZE], "#Form1's box")
    size = run.page.evaluate("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]")
    expect(size[0] >= FORM_SIZE[0] and size[1] >= FORM_SIZE[1], f"the page is {size}, smaller than the form")
    # A menu that opens in view leaves the page where it is; one near the
    # bottom edge opens above the point.
    height = run.page.evaluate("document.documentElement.clientHeight")   # above the scroll bar
    run.page.click(20, 120, button="right")
    wait_for(run.menu_shown, what="the popup menu")
    expect_equal(run.page.evaluate("[scrollX, scrollY]"), [0, 0], "the page's scroll with the menu in view")
    run.page.key("Escape")
    run.page.click(20, height - 5, button="right")
    wait_for(run.menu_shown, what="the popup menu near the bottom")
    bottom = run.page.evaluate("document.getElementById('PopupMenu1').getBoundingClientRect().bottom")
    expect(height - 5 - 1 <= bottom <= height - 5 + 1, f"the menu's bottom at {bottom}, not at the point clicked")
    expect_equal(run.page.evaluate("[scrollX, scrollY]"), [0, 0], "the page's scroll with the menu above the point")


@case
def tab_order_and_keys(run):
    """Tab visits the controls in the layout's tab order; Space and Enter press the focused
    button."""
    run.open()
    page = run.page
    visited = []
    for _ in TAB_ORDER:
        page.key("Tab")
        visited.append(run.active())
    expect_equal(visited, TAB_ORDER, "the controls Tab visits")
    page.key("Space")   # on Button3: the digits go into the pattern
    wait_for(lambda: run.value("Edit1") != "1112323234124124", what="Space on UPC u trake to encode")
    pattern = run.value("Edit1")
    expect(elements(pattern) == pattern and len(pattern) > 50, f"an encoding of 01234567890: {pattern!r}")
    page.key("Tab", modifiers=page.SHIFT)
    expect_equal(run.active(), "Edit2", "the focus after Shift+Tab")
    page.click_element("Edit1")
    page.key("Tab")
    expect_equal(run.active(), "Button1", "the focus after Tab from Edit1")
    page.key("Enter")
    expected = draw_row([BTN_FACE] * FORM_SIZE[0], pattern, 0)
    wait_for(lambda: run.band_row(300) == expected, what="Enter on Generisi to draw the pattern")


@case
def field_text_reaches_the_program(run):
    """What the browser's field holds reaches the program as UTF-8: a character outside
    ASCII (here one beyond the 16-bit range, a surrogate pair in the page) ends the
    pattern where it stands, and a field of 100 000 characters draws its first 95
    elements at once."""
    run.open()
    page = run.page
    page.evaluate("document.getElementById('Edit1').value = ''")
    page.click_element("Edit1")
    page.type_text("4321\U0001F600" + "1111")
    expect_equal(run.value("Edit1"), "4321\U0001F6001111", "the field's text")
    page.click_element("Button1")
    wait_for(lambda: run.band_row(300) == draw_row([BTN_FACE] * FORM_SIZE[0], "4321", 0),
             what="the drawing of the pattern up to the emoji")
    long_text = "12" * 50000
    page.evaluate(f"document.getElementById('Edit1').value = '{long_text}'")
    page.click_element("Button1")
    expected = draw_row(draw_row([BTN_FACE] * FORM_SIZE[0], "4321", 0), long_text, 0)
    wait_for(lambda: run.band_row(300) == expected, what="the first 95 elements of the long pattern")


def check_drawing(run):
    run.open()
    run.page.click_element("Button1")
    pattern = run.value("Edit1")
    expected = scaled(draw_row([BTN_FACE] * FORM_SIZE[0], pattern, 0), run.scale)
    s = run.scale
    wait_for(lambda: run.band_row(300 * s) == expected, what="the drawn band")
    for y in (BAND[0] * s, BAND[1] * s - 1):
        problem = row_mismatch(run.band_row(y), expected)
        expect(problem is None, f"device row {y}, inside the band: {problem}")
    for y in (BAND[0] * s - 1, BAND[1] * s):
        expect_equal(set(run.band_row(y)), {BTN_FACE}, f"device row {y}, outside the band")
    # The canvas holds the same pixels the screen shows.
    expect(row_mismatch(run.band_row(300 * s, "canvas"), expected) is None, "the canvas's own pixels")


@case
def drawing_pixels(run):
    """Generisi draws the pattern: the quiet zone and every bar exactly, rows 200 to 399."""
    check_drawing(run)


@case
def drawing_pixels_scale2(run):
    """At a device pixel ratio of 2 every canvas pixel is a 2 x 2 block of device pixels."""
    run.start_browser(scale=2)
    check_drawing(run)
    expect_equal(run.page.evaluate("(() => { const c = document.querySelector('#Form1 > canvas');"
                                   " return [c.width, c.height]; })()"),
                 [FORM_SIZE[0] * 2, FORM_SIZE[1] * 2], "the canvas's device size")


@case
def zoom_keeps_drawing(run):
    """The page zoomed to a device pixel ratio of 2 and then 3: the canvas takes the new
    whole scale factor, and what was drawn stays, every canvas pixel a block."""
    run.open()
    run.page.click_element("Button1")
    pattern = run.value("Edit1")
    row = draw_row([BTN_FACE] * FORM_SIZE[0], pattern, 0)
    wait_for(lambda: run.band_row(300) == row, what="the drawing")
    for scale, width in ((2, 1280), (3, 1200)):
        # A zoom changes the viewport's size in CSS pixels as well.
        run.page.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": 800,
                                                             "deviceScaleFactor": scale, "mobile": False})
        run.scale = scale
        size = [FORM_SIZE[0] * scale, FORM_SIZE[1] * scale]
        wait_for(lambda: run.page.evaluate("(() => { const c = document.querySelector('#Form1 > canvas');"
                                           " return [c.width, c.height]; })()") == size,
                 what=f"the canvas at scale {scale}")
        problem = row_mismatch(run.band_row(300 * scale, "canvas"), scaled(row, scale))
        expect(problem is None, f"the drawing at scale {scale}: {problem}")
        expect_equal(run.band_row(BAND[0] * scale - 1, "canvas"), scaled([BTN_FACE] * FORM_SIZE[0], scale),
                     f"the row above the band at scale {scale}")


def start_of(row):
    """StartX read off a band row drawn at a start above 0: the first black column less the quiet zone."""
    return row.index(BLACK) - QUIET_ZONE


def scrolled_row(pattern, start, scale):
    """The band row after a run began at 500 and stepped down to `start`."""
    row = [BTN_FACE] * FORM_SIZE[0]
    for x in range(1, 500):
        row[x] = AQUA
    for s in range(499, start - 1, -1):
        draw_row(row, pattern, s)
    return scaled(row, scale)


@case
def scrolling(run):
    """<<<<< paints the start block and moves the drawing a pixel a tick; every frame
    is what drawing each step in turn leaves; <<<<< again stops it where it is."""
    run.open()
    pattern = run.value("Edit1")
    # What each frame puts onto the canvas: its rectangle, from here on.
    run.page.evaluate("""(() => { const put = CanvasRenderingContext2D.prototype.putImageData; window.frames_put = [];
        CanvasRenderingContext2D.prototype.putImageData = function (...a) {
            window.frames_put.push(a.slice(3)); return put.apply(this, a); }; })()""")
    run.page.click_element("Button2")
    first = wait_for(lambda: (lambda row: row if BLACK in row else None)(run.band_row(300)),
                     what="the first tick's drawing")
    wait_for(lambda: start_of(run.band_row(300)) < start_of(first) - 10, what="ten more ticks")
    row = run.band_row(300)
    start = start_of(row)
    problem = row_mismatch(row, scrolled_row(pattern, start, 1))
    expect(problem is None, f"the band at StartX {start}: {problem}")
    # The start block, then every tick only the band under the drawing, never
    # the whole canvas.
    frames = run.page.evaluate("window.frames_put")
    width = QUIET_ZONE + sum(int(c) * MODULE for c in elements(pattern))
    expect(len(frames) >= 10, f"{len(frames)} frames put in {499 - start} ticks")
    expect_equal(frames[0], [1, BAND[0], 499, BAND[1] - BAND[0]], "the start block's rectangle")
    for frame in frames[1:]:
        expect(frame[1] == BAND[0] and frame[3] == BAND[1] - BAND[0] and frame[2] == width,
               f"a tick put {frame} (left, top, width, height), not the drawing's {width} x 200 band")
    run.page.click_element("Button2")
    time.sleep(0.1)
    stopped = run.band_row(300)
    time.sleep(0.3)
    expect_equal(run.band_row(300), stopped, "the band 0.3 s after stopping")
    expect(row_mismatch(stopped, scrolled_row(pattern, start_of(stopped), 1)) is None, "the last frame")


@case
def menu_by_mouse_and_keys(run):
    """A right click on the form, Shift+F10 or the Menu key on a button shows the menu with
    its items by name; they are disabled until something is drawn; Escape closes it and
    gives the focus back."""
    run.open()
    page = run.page
    run.open_menu_on_form()
    items = page.evaluate("Array.from(document.querySelectorAll('#PopupMenu1 [role=menuitem]'))"
                          ".map(i => [i.id, i.textContent, i.getAttribute('aria-disabled') === 'true'])")
    expect_equal(items, [["CopyPicture1", "Copy picture", True], ["SavePictureAs1", "Save picture as\u2026", True]],
                 "the menu's items before drawing")
    expect_equal(page.evaluate("document.getElementById('PopupMenu1').getAttribute('role')"), "menu", "the menu's role")
    page.key("Escape")
    wait_for(lambda: not run.menu_shown(), what="Escape to close the menu")
    page.click_element("Button1")
    expect_equal(run.active(), "Button1", "the focus after clicking Generisi")
    page.key("F10", modifiers=page.SHIFT)
    wait_for(run.menu_shown, what="Shift+F10 to open the menu")
    expect_equal(page.evaluate("document.getElementById('CopyPicture1').getAttribute('aria-disabled')"), None,
                 "Copy picture after drawing: enabled")
    expect_equal(run.active(), "CopyPicture1", "the focus in the open menu")
    page.key("ArrowDown")
    expect_equal(run.active(), "SavePictureAs1", "the focus after ArrowDown")
    page.key("Escape")
    wait_for(lambda: not run.menu_shown(), what="Escape to close the menu")
    expect_equal(run.active(), "Button1", "the focus once the menu closed")
    page.key("ContextMenu")
    wait_for(run.menu_shown, what="the Menu key to open the menu")
    page.click(1000, 600)
    wait_for(lambda: not run.menu_shown(), what="a click elsewhere to close the menu")
    # An item's access key chooses it.
    page.click_element("Button1")
    page.key("F10", modifiers=page.SHIFT)
    wait_for(run.menu_shown, what="Shift+F10 to open the menu")
    page.key("s")
    wait_for(lambda: page.evaluate("document.getElementById('SaveDialog1').open"), what="S to choose Save picture as")
    expect(not run.menu_shown(), "the menu still open after choosing")
    page.key("Escape")
    wait_for(lambda: not page.evaluate("document.getElementById('SaveDialog1').open"), what="Escape to cancel")
    # The fields keep the browser's own menu: the form's is not shown for them.
    page.click_element("Edit1", button="right")
    time.sleep(0.2)
    expect(not run.menu_shown(), "the form's menu opened on a field")


def drawn(run):
    run.open()
    run.page.click_element("Button1")
    pattern = run.value("Edit1")
    # The picture: the drawing from its quiet zone on, and as much white again after it.
    return pattern, draw_row([WHITE] * (2 * QUIET_ZONE + sum(int(c) * MODULE for c in elements(pattern))), pattern, 0)


def check_picture(image, row, scale=1):
    expect_equal((image.width, image.height), (len(row) * scale, 200 * scale), "the picture's size")
    for y in (0, image.height // 2, image.height - 1):
        problem = row_mismatch(image.rows[y], scaled(row, scale))
        expect(problem is None, f"the picture's row {y}: {problem}")


@case
def copy_picture(run):
    """Copy picture puts the drawing on the clipboard as a PNG (and SVG where taken):
    the quiet zone and bars, 200 rows, white background."""
    pattern, row = drawn(run)
    run.browser.call("Browser.grantPermissions", {"origin": run.origin,
                                                          "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    run.open_menu_on_form()
    run.choose("CopyPicture1")
    read = "navigator.clipboard.read().then(items => items.length ? items[0].types : [])"
    types = wait_for(lambda: (lambda t: t if "image/png" in t else None)(run.page.evaluate(read)),
                     what="a picture on the clipboard")
    png = run.page.evaluate(
        "navigator.clipboard.read().then(items => items[0].getType('image/png')).then(b => b.arrayBuffer())"
        ".then(b => { let s = ''; for (const c of new Uint8Array(b)) s += String.fromCharCode(c); return btoa(s); })")
    check_picture(Image.from_png(base64.b64decode(png)), row)
    expect(run.message_box() is None, f"a message box: {run.message_box()}")
    if "image/svg+xml" in types:
        svg = run.page.evaluate("navigator.clipboard.read().then(i => i[0].getType('image/svg+xml')).then(b => b.text())")
        expect(svg.lstrip().startswith("<") and "svg" in svg, "the clipboard's SVG")


@case
def copy_refused(run):
    """A clipboard the browser refuses: its reason in the page's message box, the program
    going on."""
    drawn(run)
    run.browser.call("Browser.setPermission", {"origin": run.origin, "permission": {"name": "clipboard-write"},
                                                       "setting": "denied"})
    run.open_menu_on_form()
    run.choose("CopyPicture1")
    title, text = wait_for(run.message_box, what="the message box")
    expect_equal(title, "upcbars", "the message box's title")
    expect(text.startswith("Cannot copy the picture: ") and len(text) > len("Cannot copy the picture: "),
           f"the message: {text!r}")
    expect_equal(run.active(), "MessageBoxOK", "the focus in the message box")
    run.page.key("Enter")
    wait_for(lambda: run.message_box() is None, what="OK to close the message box")
    run.page.click_element("Button2")
    wait_for(lambda: AQUA in run.band_row(300), what="the program to go on after the message box")


def downloads(run):
    folder = os.path.join(run.folder, "downloads")
    os.makedirs(folder, exist_ok=True)
    run.browser.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder,
                                                             "eventsEnabled": True})
    return folder


def wait_download(run, folder, name):
    run.browser.wait_event("Browser.downloadProgress", timeout=10, where=lambda p: p["state"] == "completed")
    path = os.path.join(folder, name)
    wait_for(lambda: os.path.exists(path), what=f"the download {name}")
    with open(path, "rb") as f:
        return f.read()


def open_save_dialog(run):
    run.open_menu_on_form()
    run.choose("SavePictureAs1")
    wait_for(lambda: run.page.evaluate("document.getElementById('SaveDialog1').open"), what="the save dialog")
    expect_equal(run.page.evaluate("document.getElementById('SaveDialog1').getAttribute('role')"), "dialog",
                 "the save dialog's role")
    expect_equal(run.active(), "SaveDialog1FileName", "the focus when the save dialog opens")


@case
def save_as_download(run):
    """Save picture as… asks in the page's dialog (PNG first and chosen, Enter accepts,
    the suffix added by the type) and hands the file over as a download of that name."""
    pattern, row = drawn(run)
    folder = downloads(run)
    open_save_dialog(run)
    types = run.page.evaluate("Array.from(document.getElementById('SaveDialog1Type').options)"
                              ".map(o => [o.textContent, o.selected])")
    expect_equal(types, [["PNG picture (*.png)", True], ["SVG picture (*.svg)", False]], "the dialog's types")
    run.page.type_text("bars")
    run.page.key("Enter")
    check_picture(Image.from_png(wait_download(run, folder, "bars.png")), row)
    # The SVG type: its suffix.
    open_save_dialog(run)
    run.page.evaluate("document.getElementById('SaveDialog1Type').selectedIndex = 1")
    run.page.evaluate("document.getElementById('SaveDialog1FileName').value = 'vector'")
    run.page.key("Enter")
    svg = wait_download(run, folder, "vector.svg").decode()
    expect("<svg" in svg and "</svg>" in svg.rstrip()[-10:], "the downloaded SVG")
    # Escape: nothing saved.
    open_save_dialog(run)
    run.page.type_text("never")
    run.page.key("Escape")
    wait_for(lambda: not run.page.evaluate("document.getElementById('SaveDialog1').open"), what="Escape to cancel")
    time.sleep(0.5)
    expect(not any(name.startswith("never") for name in os.listdir(folder)), "a download after Escape")
    expect(run.message_box() is None, f"a message box: {run.message_box()}")


@case
def save_unknown_suffix_while_scrolling(run):
    """A name the program writes no format for (.jpg) is an error in the message box; the
    ticks go on under it."""
    run.open()
    run.page.click_element("Button1")
    folder = downloads(run)
    run.page.click_element("Button2")
    wait_for(lambda: BLACK in run.band_row(300), what="the first tick")
    open_save_dialog(run)
    run.page.type_text("bars.jpg")
    run.page.key("Enter")
    title, text = wait_for(run.message_box, what="the message box")
    expect('"bars.jpg"' in text and ".jpg" in text and ".png" in text, f"the message: {text!r}")
    before = start_of(run.band_row(300, "canvas"))
    wait_for(lambda: start_of(run.band_row(300, "canvas")) < before - 5, what="ticks under the message box")
    expect(run.message_box() is not None, "the message box closed by itself")
    expect_equal(os.listdir(folder), [], "the downloads")


@case
def installable_and_offline(run):
    """The manifest (name, start URL, standalone, icons of 192 and 512 pixels) and the
    icon the page names; once visited, the service worker controls the page, and a reload
    with the server gone starts the program and draws."""
    run.open()
    page = run.page
    manifest = page.call("Page.getAppManifest")
    expect_equal(manifest.get("errors"), [], "the manifest's errors")
    parsed = json.loads(manifest["data"])
    expect_equal([parsed["name"], parsed["start_url"], parsed["display"]], ["upcbars", "./", "standalone"],
                 "the manifest's name, start URL and display")
    for icon in parsed["icons"]:
        data = page.evaluate(f"fetch({json.dumps(icon['src'])}).then(r => r.arrayBuffer()).then(b => "
                             "{ let s = ''; for (const c of new Uint8Array(b)) s += String.fromCharCode(c); return btoa(s); })")
        image = Image.from_png(base64.b64decode(data))
        expect_equal(f"{image.width}x{image.height}", icon["sizes"], f"the icon {icon['src']}")
    expect_equal(sorted(i["sizes"] for i in parsed["icons"]), ["192x192", "512x512"], "the icons' sizes")
    expect(page.evaluate("document.querySelector('link[rel=icon]').getAttribute('href')") == "icon-192.png",
           "the page's icon")
    # Every URL of the page is relative, so the site works from any folder.
    urls = page.evaluate("Array.from(document.querySelectorAll('[href],[src]')).map(e => e.getAttribute('href') || e.getAttribute('src'))")
    expect(all(not url.startswith("/") and "://" not in url for url in urls), f"absolute URLs in the page: {urls}")
    wait_for(lambda: page.evaluate("navigator.serviceWorker.controller !== null"), timeout=20,
             what="the service worker to control the page")
    url = run.site.url
    run.site.stop()
    page.navigate(url, ready="document.getElementById('Form1') !== null && "
                                      "document.getElementById('upcbars-status') === null")
    page.click_element("Button1")
    pattern = run.value("Edit1")
    wait_for(lambda: run.band_row(300) == draw_row([BTN_FACE] * FORM_SIZE[0], pattern, 0),
             what="the drawing, offline")


@case
def startup_failure(run):
    """A broken layout: the page shows the error with its line and name, and no form."""
    run.site.stop()
    run.site = SiteServer(run.options.broken_site).start()
    run.page.navigate(run.site.url, ready="document.querySelector('[role=alertdialog]') !== null")
    title, text = wait_for(run.message_box, what="the message box")
    expect("TButton has no property Captoin" in text and text.startswith("line "), f"the message: {text!r}")
    expect(run.page.evaluate("document.getElementById('Form1') === null"), "a form after a failed start")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site")
    parser.add_argument("--broken-site")
    parser.add_argument("--artifacts", default="web-artifacts")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("cases", nargs="*")
    options = parser.parse_args()
    if options.list:
        print("\n".join(CASES))
        return 0
    failed = 0
    for name in options.cases or list(CASES):
        run = Run(options, name)
        run.options = options
        began = time.monotonic()
        try:
            CASES[name](run)
            print(f"PASS {name} ({time.monotonic() - began:.1f} s)")
            run.close(False)
        except Exception:
            failed += 1
            print(f"FAIL {name}")
            traceback.print_exc()
            run.close(True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
