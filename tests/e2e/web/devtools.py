"""The system's Chromium, headless, driven through its DevTools protocol.

    with Browser(artifacts) as browser:
        tab = browser.new_tab()
        tab.navigate("http://127.0.0.1:PORT/")
        tab.evaluate("document.title")

Browser starts `chromium` from PATH in a session of its own with a fresh profile folder,
reads the port it took from DevToolsActivePort and talks to it over one WebSocket
(python3-websocket); every tab is a flattened session on that socket. Stopping it stops
exactly the processes it started: the browser through its own handle, then whatever of its
session is left (Chromium's helpers: zygote, renderers, GPU and network services), each
found by its group and session ids, and nothing else. Only 127.0.0.1 is ever reached.
"""

import base64
import collections
import ctypes
import itertools
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

import websocket


class DevToolsError(RuntimeError):
    pass


def _die_with_parent():
    # PR_SET_PDEATHSIG: a harness killed outright must not leave a browser behind.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL, 0, 0, 0)
    os.setsid()


FLAGS = (
    "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--no-default-browser-check",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-features=Translate,OptimizationHints,MediaRouter,DialMediaRouteProvider",
    "--metrics-recording-only", "--password-store=basic", "--use-mock-keychain",
    "--remote-debugging-port=0", "--remote-allow-origins=http://127.0.0.1",
)


class Browser:
    """One headless Chromium of our own, its processes in a process group of their own."""

    def __init__(self, artifacts, window=(1280, 800), extra_flags=(), scale=1):
        self.artifacts = artifacts
        os.makedirs(artifacts, exist_ok=True)
        self.window = window
        self.extra_flags = tuple(extra_flags)
        self.scale = scale
        self.process = None
        self.profile = None
        self._socket = None
        self._ids = itertools.count(1)
        self._events = collections.deque()
        self.downloads = None

    # -- lifetime ---------------------------------------------------------

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self, timeout=30.0):
        chromium = shutil.which("chromium")
        if chromium is None:
            raise DevToolsError("chromium is not on PATH (scripts/setup installs it)")
        self.profile = tempfile.mkdtemp(prefix="upcbars-chromium-")
        flags = [*FLAGS, f"--user-data-dir={self.profile}", f"--window-size={self.window[0]},{self.window[1]}",
                 f"--force-device-scale-factor={self.scale}", *self.extra_flags]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")   # Chromium refuses to start as root with its sandbox
        with open(os.path.join(self.artifacts, "chromium.log"), "ab") as log:
            self.process = subprocess.Popen([chromium, *flags, "about:blank"], stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=log, preexec_fn=_die_with_parent)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise DevToolsError(f"chromium exited with {self.process.returncode} at start; see "
                                    f"{self.artifacts}/chromium.log")
            try:
                with open(port_file) as f:
                    lines = f.read().split("\n")
                if len(lines) >= 2 and lines[0].isdigit() and lines[1]:
                    break
            except FileNotFoundError:
                pass
            if time.monotonic() > deadline:
                raise DevToolsError(f"chromium wrote no DevToolsActivePort within {timeout:.0f} s")
            time.sleep(0.05)
        self.port = int(lines[0])
        self._socket = websocket.create_connection(f"ws://127.0.0.1:{self.port}{lines[1]}", timeout=timeout,
                                                   suppress_origin=True)

    def stop(self):
        if self._socket is not None:
            try:
                self._socket.close()
            except Exception:
                pass
            self._socket = None
        if self.process is not None:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait(timeout=10)
            # Helpers that outlived the browser: each a member of the session the browser led, found in
            # /proc by its group and session ids, so that nothing of another program is ever signalled.
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                left = self.pids()
                if not left:
                    break
                for pid in left:
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                time.sleep(0.02)
            self.process = None
        if self.profile is not None:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None

    def pids(self):
        """Every live process of the browser's session (os.setsid made the browser its leader): the
        browser and all of its helpers, which inherit its process group and session."""
        if self.process is None:
            return []
        leader = self.process.pid
        found = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                if int(fields[2]) == leader and int(fields[3]) == leader and fields[0] != "Z":
                    found.append(int(entry))
        return found

    def cpu_seconds(self):
        """User and system CPU time of every live process of the browser's group, in seconds."""
        ticks = os.sysconf("SC_CLK_TCK")
        total = 0
        for pid in self.pids():
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            total += int(fields[11]) + int(fields[12])   # utime, stime
        return total / ticks

    # -- the protocol -----------------------------------------------------

    def call(self, method, params=None, session=None, timeout=30.0):
        """Send one command and wait for its answer; events that come first are queued."""
        if self._socket is None:
            raise DevToolsError("the browser is not running")
        message_id = next(self._ids)
        message = {"id": message_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self._socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            reply = self._receive(deadline, f"the answer to {method}")
            if reply.get("id") == message_id:
                if "error" in reply:
                    raise DevToolsError(f"{method}: {reply['error'].get('message')} {reply['error'].get('data', '')}")
                return reply.get("result", {})
            if "method" in reply:
                self._events.append(reply)

    def _receive(self, deadline, what):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise DevToolsError(f"timed out waiting for {what}")
        self._socket.settimeout(remaining)
        try:
            return json.loads(self._socket.recv())
        except websocket.WebSocketTimeoutException:
            raise DevToolsError(f"timed out waiting for {what}") from None

    def wait_event(self, method, session=None, timeout=10.0, where=None):
        """The first event of that method (and session) satisfying where(params), queued or still to come."""
        def matches(event):
            return (event.get("method") == method and (session is None or event.get("sessionId") == session)
                    and (where is None or where(event.get("params", {}))))

        for event in list(self._events):
            if matches(event):
                self._events.remove(event)
                return event["params"]
        deadline = time.monotonic() + timeout
        while True:
            event = self._receive(deadline, f"the event {method}")
            if "method" not in event:
                continue
            if matches(event):
                return event["params"]
            self._events.append(event)
            if len(self._events) > 10000:
                self._events.popleft()

    def drop_events(self, session=None):
        """Forget queued events (of one session)."""
        kept = [e for e in self._events if session is not None and e.get("sessionId") != session]
        self._events = collections.deque(kept)

    # -- tabs ---------------------------------------------------------------

    def new_tab(self, url="about:blank"):
        target = self.call("Target.createTarget", {"url": url})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Tab(self, target, session)

    def allow_downloads(self, folder):
        """Downloads go into folder without asking, and tell of their progress."""
        os.makedirs(folder, exist_ok=True)
        self.call("Browser.setDownloadBehavior", {"behavior": "allow",
                                                   "downloadPath": os.path.abspath(folder),
                                                   "eventsEnabled": True})
        self.downloads = folder

    def grant_clipboard(self, origin):
        """The page of origin may read and write the clipboard without a prompt."""
        self.call("Browser.grantPermissions", {"origin": origin, "permissions":
                                               ["clipboardReadWrite", "clipboardSanitizedWrite"]})


# Keys by the names xdotool gives them, as DOM key, code and Windows key code.
KEYS = {
    "Return": ("Enter", "Enter", 13, "\r"), "KP_Enter": ("Enter", "NumpadEnter", 13, "\r"),
    "Tab": ("Tab", "Tab", 9, None), "Escape": ("Escape", "Escape", 27, None),
    "space": (" ", "Space", 32, " "), "BackSpace": ("Backspace", "Backspace", 8, None),
    "Delete": ("Delete", "Delete", 46, None), "Home": ("Home", "Home", 36, None), "End": ("End", "End", 35, None),
    "Left": ("ArrowLeft", "ArrowLeft", 37, None), "Right": ("ArrowRight", "ArrowRight", 39, None),
    "Up": ("ArrowUp", "ArrowUp", 38, None), "Down": ("ArrowDown", "ArrowDown", 40, None),
    "Menu": ("ContextMenu", "ContextMenu", 93, None), "F10": ("F10", "F10", 121, None),
}
MODIFIERS = {"alt": 1, "ctrl": 2, "control": 2, "meta": 4, "super": 4, "shift": 8}
# Editing shortcuts as the browser's own editing commands, which key events alone do not run headless.
EDIT_COMMANDS = {(2, "a"): "selectAll", (2, "c"): "copy", (2, "x"): "cut", (2, "v"): "paste",
                 (2, "z"): "undo", (10, "z"): "redo"}


def key_event_fields(name):
    """The Input.dispatchKeyEvent fields of an xdotool key name such as ctrl+a, shift+Tab or Return."""
    *modifier_names, base = name.split("+")
    modifiers = 0
    for m in modifier_names:
        if m.lower() not in MODIFIERS:
            raise ValueError(f"unknown modifier {m!r} in key {name!r}")
        modifiers |= MODIFIERS[m.lower()]
    if base in KEYS:
        key, code, vk, text = KEYS[base]
    elif len(base) == 1:
        key = base.upper() if modifiers & 8 and base.isalpha() else base
        code = f"Key{base.upper()}" if base.isalpha() else (f"Digit{base}" if base.isdigit() else "")
        vk = ord(base.upper()) if base.isalnum() else 0
        text = key
    else:
        raise ValueError(f"unknown key {name!r}")
    fields = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk,
              "modifiers": modifiers}
    if text is not None and not modifiers & (1 | 2 | 4):
        fields["text"] = fields["unmodifiedText"] = text
    command = EDIT_COMMANDS.get((modifiers, base.lower()))
    if command:
        fields["commands"] = [command]
    return fields


class Tab:
    """One page of the browser, reached through its own flattened session."""

    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        for domain in ("Page", "Runtime"):
            self.call(f"{domain}.enable")

    def call(self, method, params=None, timeout=30.0):
        return self.browser.call(method, params, self.session, timeout)

    def wait_event(self, method, timeout=10.0, where=None):
        return self.browser.wait_event(method, self.session, timeout, where)

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})

    # -- loading ------------------------------------------------------------

    def navigate(self, url, timeout=30.0):
        """Load url and wait for its load event."""
        self.browser.drop_events(self.session)
        answer = self.call("Page.navigate", {"url": url}, timeout)
        if answer.get("errorText"):
            raise DevToolsError(f"loading {url}: {answer['errorText']}")
        self.wait_event("Page.loadEventFired", timeout)

    def reload(self, timeout=30.0, ignore_cache=False):
        self.browser.drop_events(self.session)
        self.call("Page.reload", {"ignoreCache": ignore_cache}, timeout)
        self.wait_event("Page.loadEventFired", timeout)

    def set_viewport(self, width, height, scale=1):
        self.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": scale, "mobile": False})

    # -- script -------------------------------------------------------------

    def evaluate(self, expression, await_promise=True, timeout=30.0):
        """The value of a JavaScript expression in the page (promises awaited); a thrown error raises."""
        answer = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise, "userGesture": True}, timeout)
        if "exceptionDetails" in answer:
            details = answer["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError(f"script failed: {text}")
        return answer.get("result", {}).get("value")

    def on_new_document(self, source):
        """Run source in every document this tab loads from now on, before the page's own scripts."""
        self.call("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    # -- input ------------------------------------------------------------

    def mouse(self, kind, x, y, button="left", clicks=1, modifiers=0):
        self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                               "clickCount": clicks, "modifiers": modifiers,
                                               "buttons": {"left": 1, "right": 2, "middle": 4}.get(button, 0)
                                               if kind == "mousePressed" else 0})

    def click(self, x, y, button="left"):
        self.mouse("mouseMoved", x, y, button="none")
        self.mouse("mousePressed", x, y, button)
        self.mouse("mouseReleased", x, y, button)

    def key(self, name):
        fields = key_event_fields(name)
        kind = "keyDown" if "text" in fields else "rawKeyDown"
        self.call("Input.dispatchKeyEvent", {"type": kind, **fields})
        up = {k: v for k, v in fields.items() if k not in ("text", "unmodifiedText", "commands")}
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", **up})

    def type(self, text):
        """Each character as a key press with its text, as a keyboard would give it."""
        for character in text:
            if character.isascii() and (character.isalnum() or character in " .,-_/"):
                self.key("space" if character == " " else character)
            else:
                self.call("Input.dispatchKeyEvent", {"type": "keyDown", "text": character, "key": character,
                                                     "unmodifiedText": character})
                self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": character})

    # -- output -----------------------------------------------------------

    def screenshot_png(self, clip=None):
        """The page as PNG bytes, of the viewport or a clip (x, y, width, height) in CSS pixels."""
        params = {"format": "png"}
        if clip:
            params["clip"] = {"x": clip[0], "y": clip[1], "width": clip[2], "height": clip[3], "scale": 1}
            params["captureBeyondViewport"] = True
        return base64.b64decode(self.call("Page.captureScreenshot", params)["data"])
