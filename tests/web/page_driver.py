"""The page as the browser platform part's tests drive it: the end-to-end harness's
headless Chromium and site server (tests/e2e/web), with what these tests ask of a page
on top: waiting for a condition after navigating, an element's box by its id, clicks on
elements, keys by their DOM names, screenshots as rows of pixels."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "e2e", "web"), os.path.join(HERE, "..", "e2e")]

from devtools import Browser, DevToolsError  # noqa: E402,F401
from png import read_png  # noqa: E402
from session import wait_until  # noqa: E402
from site_server import SiteServer  # noqa: E402


def wait_for(condition, timeout=10.0, what="a condition"):
    """The harness's wait_until, with the page tests' longer default wait."""
    return wait_until(condition, what, timeout=timeout)


class Image:
    """Pixels as rows of (red, green, blue)."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    @staticmethod
    def from_png(data):
        image = read_png(data)[0]
        rgb = image.rgb
        rows = [[tuple(rgb[(y * image.width + x) * 3:(y * image.width + x) * 3 + 3]) for x in range(image.width)]
                for y in range(image.height)]
        return Image(image.width, image.height, rows)


# DOM key names as the harness's client names them (xdotool's).
KEY_NAMES = {"Enter": "Return", "Space": "space", "ArrowDown": "Down", "ArrowUp": "Up", "ContextMenu": "Menu"}


class Page:
    """One tab of a browser."""
    SHIFT = "shift"

    def __init__(self, browser):
        self.browser = browser
        self.tab = browser.new_tab()

    def call(self, method, params=None, timeout=30):
        return self.tab.call(method, params, timeout)

    def evaluate(self, expression, await_promise=True):
        return self.tab.evaluate(expression, await_promise)

    def navigate(self, url, ready="document.getElementById('Form1') !== null"):
        self.tab.navigate(url)
        if ready:
            wait_for(lambda: self.evaluate(ready), timeout=20, what=f"the page to show ({ready})")

    def box(self, element_id):
        """The element's border box in CSS pixels of the page: left, top, width, height."""
        return self.evaluate(f"(() => {{ const r = document.getElementById({json.dumps(element_id)})"
                             f".getBoundingClientRect(); return [r.left + scrollX, r.top + scrollY, r.width, r.height]; }})()")

    def click(self, x, y, button="left"):
        self.tab.click(x, y, button)

    def click_element(self, element_id, button="left"):
        left, top, width, height = self.box(element_id)
        scroll_x, scroll_y = self.evaluate("[scrollX, scrollY]")
        self.click(left + width / 2 - scroll_x, top + height / 2 - scroll_y, button)

    def key(self, name, modifiers=None):
        name = KEY_NAMES.get(name, name)
        self.tab.key(f"{modifiers}+{name}" if modifiers else name)

    def type_text(self, text):
        self.call("Input.insertText", {"text": text})

    def screenshot(self, clip=None):
        """What the page shows, device pixels, of the viewport or a clip in CSS pixels."""
        return Image.from_png(self.tab.screenshot_png(clip))
