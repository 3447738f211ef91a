"""A headless Chromium driven through its DevTools protocol, and the site served to it.

    with Site(folder) as site, Chromium(profile) as browser:
        page = browser.page
        page.navigate(site.url)

Chromium is the system's (Debian's chromium); it is told to take a free port
(--remote-debugging-port=0) and names it in DevToolsActivePort. The site is served by
Python's own HTTP server on 127.0.0.1 only. No network beyond that is used.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import threading
import time
import urllib.request
import zlib

import websocket


class DevToolsError(Exception):
    pass


def wait_for(condition, timeout=10.0, interval=0.02, what="a condition"):
    """Polls until condition() is truthy and returns it; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Site:
    """Serves a folder over HTTP on 127.0.0.1, on a free port, until stopped."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class Connection:
    """One DevTools WebSocket: commands answered in order, events kept until asked for."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=30, suppress_origin=True)
        self.next_id = 1
        self.events = []

    def call(self, method, params=None, session=None, timeout=30):
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.next_id += 1
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            self.socket.settimeout(max(deadline - time.monotonic(), 0.01))
            reply = json.loads(self.socket.recv())
            if reply.get("id") == message["id"]:
                if "error" in reply:
                    raise DevToolsError(f"{method}: {reply['error'].get('message')} {reply['error'].get('data', '')}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def poll(self, seconds=0.0):
        """Reads the events that arrive within `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            self.socket.settimeout(max(deadline - time.monotonic(), 0.001))
            try:
                reply = json.loads(self.socket.recv())
            except (websocket.WebSocketTimeoutException, TimeoutError):
                return
            if "method" in reply:
                self.events.append(reply)

    def take_events(self, method):
        found = [event for event in self.events if event["method"] == method]
        self.events = [event for event in self.events if event["method"] != method]
        return found

    def close(self):
        self.socket.close()


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise DevToolsError("no Chromium on PATH (Debian package chromium)")


class Chromium:
    """A headless Chromium with a profile of its own and one page, at a device scale."""

    def __init__(self, profile, width=1280, height=800, scale=1, extra_args=()):
        os.makedirs(profile, exist_ok=True)
        port_file = os.path.join(profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        args = [find_chromium(), "--headless=new", f"--user-data-dir={profile}", "--remote-debugging-port=0",
                f"--window-size={width},{height}", f"--force-device-scale-factor={scale}", "--no-first-run",
                "--no-default-browser-check", "--disable-background-networking", "--disable-sync",
                "--disable-component-update", "--password-store=basic", "--use-mock-keychain",
                *extra_args, "about:blank"]
        # Chromium's sandbox refuses to run as root; anyone else keeps it.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.log = open(os.path.join(profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        try:
            lines = wait_for(lambda: self._port_lines(port_file), timeout=30, what="Chromium's DevTools port")
            port = int(lines[0])
            self.browser = Connection(f"ws://127.0.0.1:{port}{lines[1]}")
            targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
            page = next(target for target in targets if target["type"] == "page")
            self.page = Page(Connection(page["webSocketDebuggerUrl"]))
        except BaseException:
            self.close()
            raise

    @staticmethod
    def _port_lines(port_file):
        try:
            with open(port_file) as f:
                lines = f.read().split("\n")
            return lines if len(lines) >= 2 and lines[0].strip() and lines[1].strip() else None
        except FileNotFoundError:
            return None

    def close(self):
        for connection in (getattr(self, "page", None), getattr(self, "browser", None)):
            try:
                if connection:
                    connection.close()
            except Exception:
                pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """The page target: navigation, script, input, screenshots."""

    def __init__(self, connection):
        self.connection = connection
        for domain in ("Page", "Runtime"):
            self.call(f"{domain}.enable")

    def call(self, method, params=None, timeout=30):
        return self.connection.call(method, params, timeout=timeout)

    def close(self):
        self.connection.close()

    def navigate(self, url, ready="document.getElementById('Form1') !== null"):
        self.call("Page.navigate", {"url": url})
        if ready:
            wait_for(lambda: self.evaluate(ready), timeout=20, what=f"the page to show ({ready})")

    def evaluate(self, expression, await_promise=True):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                 "awaitPromise": await_promise, "userGesture": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError(f"{expression}: {text}")
        return result["result"].get("value")

    def box(self, element_id):
        """The element's border box in CSS pixels of the page: left, top, width, height."""
        return self.evaluate(f"(() => {{ const r = document.getElementById({json.dumps(element_id)})"
                             f".getBoundingClientRect(); return [r.left + scrollX, r.top + scrollY, r.width, r.height]; }})()")

    def mouse(self, kind, x, y, button="left", clicks=1, modifiers=0):
        self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                               "clickCount": clicks, "modifiers": modifiers,
                                               "buttons": {"left": 1, "right": 2}.get(button, 0)})

    def click(self, x, y, button="left"):
        self.mouse("mouseMoved", x, y, button="none")
        self.mouse("mousePressed", x, y, button=button)
        self.mouse("mouseReleased", x, y, button=button)

    def click_element(self, element_id, button="left"):
        left, top, width, height = self.box(element_id)
        scroll_x, scroll_y = self.evaluate("[scrollX, scrollY]")
        self.click(left + width / 2 - scroll_x, top + height / 2 - scroll_y, button)

    # Keys by their DOM name: key, code, Windows virtual key code, and the text they type.
    KEYS = {"Tab": ("Tab", "Tab", 9, ""), "Enter": ("Enter", "Enter", 13, "\r"), "Escape": ("Escape", "Escape", 27, ""),
            "Space": (" ", "Space", 32, " "), "F10": ("F10", "F10", 121, ""),
            "ContextMenu": ("ContextMenu", "ContextMenu", 93, ""), "ArrowDown": ("ArrowDown", "ArrowDown", 40, ""),
            "ArrowUp": ("ArrowUp", "ArrowUp", 38, "")}
    SHIFT = 8

    def key(self, name, modifiers=0):
        key, code, virtual, text = self.KEYS[name]
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": virtual, "nativeVirtualKeyCode": virtual, "modifiers": modifiers}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": virtual, "nativeVirtualKeyCode": virtual,
                                             "modifiers": modifiers})

    def type_text(self, text):
        self.call("Input.insertText", {"text": text})

    def screenshot(self, clip=None):
        """What the page shows, as an Image of device pixels."""
        params = {"format": "png", "captureBeyondViewport": False}
        if clip:
            params["clip"] = {"x": clip[0], "y": clip[1], "width": clip[2], "height": clip[3], "scale": 1}
        data = base64.b64decode(self.call("Page.captureScreenshot", params)["data"])
        return Image.from_png(data)


class Image:
    """Pixels as (red, green, blue) rows, read from a PNG of 8-bit RGB or RGBA."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        return self.rows[y][x]

    @staticmethod
    def from_png(data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG file")
        at, idat, header = 8, b"", None
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                idat += body
            at += 12 + length
        width, height, depth, colour, _, _, interlace = header
        channels = {2: 3, 6: 4}.get(colour)
        if depth != 8 or channels is None or interlace:
            raise ValueError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace}: not read here")
        raw = zlib.decompress(idat)
        stride = width * channels
        rows, previous = [], bytearray(stride)
        for y in range(height):
            kind = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up = previous[i]
                corner = previous[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 0xFF
                elif kind == 2:
                    line[i] = (line[i] + up) & 0xFF
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
            previous = line
        return Image(width, height, rows)
