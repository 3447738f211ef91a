"""The web page as the end-to-end cases see it: the site served on 127.0.0.1 by a plain static
server (site_server.py), opened in a headless Chromium of the case's own (devtools.py), and
driven through the same calls as the window on an X server (session.Session): start, click,
key, type, screenshot, save. Coordinates are the client area's, which is the box #Form1.

Beyond those, what only a page has: the elements by their ids, the clipboard read back
through the page, downloads, a reload, and the server going away."""

import base64
import os
import time

from devtools import Browser, DevToolsError
from png import read_png
from session import TestFailure, wait_until, write_png
from site_server import SiteServer

VIEWPORT = (1280, 800)   # larger than the 1045 x 644 box, so the page does not scroll


class WebProgram:
    """The site: a folder of files served as a static host serves them, under a prefix; the page is the
    index.html of its folder page (the site's own top folder unless told)."""
    windows = False
    browser = True
    type_delay = 0

    def __init__(self, site, prefix="/", page=""):
        self.site = os.path.abspath(site)
        self.prefix = prefix
        self.page = page.strip("/") + "/" if page.strip("/") else ""
        self.argv = []
        self.env = {}
        if not os.path.isfile(os.path.join(self.site, self.page, "index.html")):
            raise TestFailure(f"{os.path.join(self.site, self.page)} holds no index.html: build the web preset first")

    def clipboard_display(self):
        return None


class PageProcess:
    """What the harness asks of a started program, answered for the page: poll() is None while
    the tab answers and the page shows no start-up failure."""

    def __init__(self, session):
        self.session = session
        self.returncode = None

    def poll(self):
        try:
            self.session.tab.evaluate("1", timeout=10)
        except DevToolsError as error:
            self.returncode = f"no answer from the page: {error}"
            return self.returncode
        return None


class BrowserSession:
    def __init__(self, artifacts, program, scale=1):
        self.artifacts = artifacts
        self.program_info = program
        os.makedirs(artifacts, exist_ok=True)
        self.scale = scale
        self.server = None
        self.browser = None
        self.tab = None
        self.program = None
        self.x = None
        self.origin = None
        self.size = None
        self.downloads = os.path.join(artifacts, "downloads")

    # -- lifetime ---------------------------------------------------------

    def __enter__(self):
        try:
            self.server = SiteServer(self.program_info.site, self.program_info.prefix,
                                     log=open(os.path.join(self.artifacts, "server.log"), "wb")).start()
            self.browser = Browser(self.artifacts, VIEWPORT).__enter__()
            self.browser.allow_downloads(self.downloads)
            self.origin_url = self.server.origin
            self.url = self.server.url + self.program_info.page
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.browser is not None:
            self.browser.stop()
            self.browser = None
        self.stop_server()

    def stop_server(self):
        """Take the site off the network: from now on every request the page makes is refused."""
        if self.server is not None:
            self.server.stop()
            self.server.close_log()
            self.server = None

    # -- the page ---------------------------------------------------------

    def start(self, argv=(), timeout=20.0):
        """Open the page in a new tab and wait until its box and five controls exist."""
        self.tab = self.browser.new_tab()
        self.tab.set_viewport(*VIEWPORT, self.scale)
        self.tab.call("Emulation.setFocusEmulationEnabled", {"enabled": True})
        self.tab.call("Runtime.enable")
        self.tab.navigate(self.url, timeout)
        self.program = PageProcess(self)
        self.wait_started(timeout)

    def wait_started(self, timeout=20.0):
        def shown():
            return self.tab.evaluate("""(() => {
                const box = document.getElementById("Form1");
                if (!box) return null;
                const names = ["Edit1", "Edit2", "Button1", "Button2", "Button3"];
                if (!names.every(n => document.getElementById(n))) return null;
                const r = box.getBoundingClientRect();
                return [r.left, r.top, r.width, r.height];
            })()""")

        try:
            box = wait_until(shown, "the page's #Form1 and its five controls", timeout, interval=0.05)
        except TestFailure as failure:
            raise TestFailure(f"{failure}; the page shows: {self.page_text()[:400]!r}") from None
        self.origin = (round(box[0]), round(box[1]))
        self.size = (round(box[2]), round(box[3]))

    def reload(self, timeout=20.0):
        self.tab.reload(timeout)
        self.wait_started(timeout)

    def page_text(self):
        try:
            return self.tab.evaluate("document.body ? document.body.innerText : ''") or ""
        except DevToolsError as error:
            return f"(no answer: {error})"

    def element_rect(self, element_id):
        """(left, top, width, height) of an element in client-area coordinates, or None when it is not shown."""
        rect = self.tab.evaluate(f"""(() => {{
            const e = document.getElementById({element_id!r});
            if (!e) return null;
            const r = e.getBoundingClientRect();
            return r.width > 0 && r.height > 0 ? [r.left, r.top, r.width, r.height] : null;
        }})()""")
        if rect is None:
            return None
        return (rect[0] - self.origin[0], rect[1] - self.origin[1], rect[2], rect[3])

    def value(self, element_id):
        return self.tab.evaluate(f"document.getElementById({element_id!r}).value")

    # -- input ------------------------------------------------------------

    def click(self, x, y, button="left"):
        self.tab.click(self.origin[0] + x, self.origin[1] + y, button)

    def click_centre(self, rect, button="left"):
        left, top, width, height = rect
        self.click(left + width / 2, top + height / 2, button)

    def click_element(self, element_id, what=None, timeout=5.0):
        rect = wait_until(lambda: self.element_rect(element_id), what or f"#{element_id} to show", timeout)
        self.click_centre(rect)

    def key(self, *keys):
        for name in keys:
            self.tab.key(name)

    def type(self, text):
        self.tab.type(text)

    # -- output -----------------------------------------------------------

    def screenshot(self, name=None):
        """The client area as the page shows it now, in device pixels."""
        data = base64.b64decode(self.tab.call("Page.captureScreenshot", {
            "format": "png", "optimizeForSpeed": True,
            "clip": {"x": self.origin[0], "y": self.origin[1], "width": self.size[0], "height": self.size[1],
                     "scale": 1}})["data"])
        image, _ = read_png(data)
        if name:
            self.save(image, name)
        return image

    def save(self, image, name):
        path = os.path.join(self.artifacts, f"{name}.png")
        write_png(path, image)
        return path

    # -- the clipboard and downloads ----------------------------------------

    def grant_clipboard(self):
        self.browser.grant_clipboard(self.origin_url)

    def clipboard(self, kind):
        """The clipboard's item of that type as bytes, read through the page; None when it holds none."""
        encoded = self.tab.evaluate(f"""(async () => {{
            const items = await navigator.clipboard.read();
            for (const item of items)
                if (item.types.includes({kind!r})) {{
                    const bytes = new Uint8Array(await (await item.getType({kind!r})).arrayBuffer());
                    let text = "";
                    for (let i = 0; i < bytes.length; i += 0x8000)
                        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                    return btoa(text);
                }}
            return null;
        }})()""")
        return None if encoded is None else base64.b64decode(encoded)

    def clipboard_types(self):
        return self.tab.evaluate("(async () => (await navigator.clipboard.read()).flatMap(i => i.types))()")

    def wait_download(self, what, timeout=10.0):
        """The path of the next download once it completed."""
        began = self.browser.wait_event("Browser.downloadWillBegin", timeout=timeout)
        guid = began["guid"]
        deadline = time.monotonic() + timeout
        while True:
            progress = self.browser.wait_event("Browser.downloadProgress", timeout=max(0.1, deadline - time.monotonic()),
                                               where=lambda p: p.get("guid") == guid)
            if progress["state"] == "completed":
                break
            if progress["state"] == "canceled":
                raise TestFailure(f"{what}: the browser cancelled the download of {began['suggestedFilename']}")
        path = os.path.join(self.downloads, began["suggestedFilename"])
        if not os.path.isfile(path):
            # The browser names the file on disk by its guid where it must not take the suggested name.
            candidate = os.path.join(self.downloads, guid)
            path = candidate if os.path.isfile(candidate) else path
        return began["suggestedFilename"], path
