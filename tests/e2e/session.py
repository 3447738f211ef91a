"""One private X server with one program in it, driven the way a user would.

Every session starts its own Xvfb on a display the server picks itself, so tests
can run side by side; the server, the program and any window manager die with the
test process even when it is killed outright (parent-death signal), and are
stopped on every normal exit.
"""

import ctypes
import os
import re
import signal
import struct
import subprocess
import tempfile
import time
import zlib

import facts
import xproto

SCREEN = (1600, 1000)


class TestFailure(AssertionError):
    pass


def _die_with_parent():
    # PR_SET_PDEATHSIG: a killed test must not leave a server or a program behind.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL, 0, 0, 0)


def wait_until(condition, what, timeout=5.0, interval=0.03):
    """Poll condition() until it gives a true value and return that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TestFailure(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def write_png(path, image, level=1):
    """image as an 8-bit RGB PNG; level trades zlib time for size."""
    raw = b"".join(b"\0" + image.row_bytes(y) for y in range(image.height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, level))
                + chunk(b"IEND", b""))


def write_ppm(path, image):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (image.width, image.height) + image.rgb)


class PrivateServers:
    """Servers of a test's own, started on entering a with block and stopped on
    leaving it, also when starting them failed half-way. Subclasses define
    _start and close; close must cope with whatever _start got to."""

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _log(self, name):
        return open(os.path.join(self.artifacts, name), "wb")


def stop(process):
    """Kills a process still running and waits for it."""
    if process is not None and process.poll() is None:
        process.kill()
        process.wait(timeout=10)


class Session(PrivateServers):
    def __init__(self, artifacts, screen=SCREEN, program=None):
        self.artifacts = artifacts
        # What every program started here gets besides the display, and the X display whose clipboard the
        # program uses when it is not this session's own (programs.Program).
        self.program_env = program.env if program else {}
        self.clipboard_display = program.clipboard_display() if program else None
        self.type_delay = program.type_delay if program else 20
        os.makedirs(artifacts, exist_ok=True)
        self.screen = screen
        self._runtime = tempfile.TemporaryDirectory(prefix="upcbars-e2e-")
        self.xvfb = None
        self.window_manager = None
        self.program = None
        self.x = None
        self.window = None
        self.origin = None
        self.size = None

    # -- lifetime ---------------------------------------------------------

    def close(self):
        stop(self.program)
        stop(self.window_manager)
        if self.xvfb is not None and self.xvfb.poll() is None:
            # Asked politely, Xvfb removes its socket and lock file; killed, it leaves them behind.
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait(timeout=10)
        if self.x is not None:
            self.x.close()
            self.x = None
        self._runtime.cleanup()

    def _start(self):
        read_end, write_end = os.pipe()
        with self._log("xvfb.log") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.screen[0]}x{self.screen[1]}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=_die_with_parent)
        os.close(write_end)
        try:
            # Xvfb writes the display number once it accepts connections; EOF means it died.
            number = b""
            while not number.endswith(b"\n"):
                piece = os.read(read_end, 16)
                if not piece:
                    raise TestFailure(f"Xvfb exited with {self.xvfb.wait()} before reporting a display; "
                                      f"see {self.artifacts}/xvfb.log")
                number += piece
        finally:
            os.close(read_end)
        self.display = int(number)
        self.x = xproto.Connection(self.display)

    def environment(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "XDG_", "DESKTOP_SESSION", "XAUTHORITY"))}
        env.update(DISPLAY=f":{self.display}", QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self._runtime.name)
        return env

    def clipboard_environment(self):
        """The environment of an X client that reads or owns the clipboard the program uses."""
        env = self.environment()
        if self.clipboard_display is not None:
            env["DISPLAY"] = self.clipboard_display
        return env

    def start_window_manager(self, config, timeout=10.0):
        """Start openbox with only the given rc.xml and wait until it manages the screen; once."""
        if self.window_manager is not None and self.window_manager.poll() is None:
            return
        env = self.environment()
        # Nothing of the user's own: configuration, themes and caches all under the runtime folder.
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            env[name] = os.path.join(self._runtime.name, name.lower())
        with self._log("openbox.log") as log:
            self.window_manager = subprocess.Popen(
                ["openbox", "--sm-disable", "--config-file", config], env=env, stdin=subprocess.DEVNULL,
                stdout=log, stderr=log, preexec_fn=_die_with_parent)

        def managing():
            if self.window_manager.poll() is not None:
                raise TestFailure(f"openbox exited with {self.window_manager.returncode}; "
                                  f"see {self.artifacts}/openbox.log")
            # Set only after it has taken over the root window (EWMH: the check window names itself).
            check = self.x.get_cardinals(self.x.root, "_NET_SUPPORTING_WM_CHECK")
            return check and self.x.get_cardinals(check[0], "_NET_SUPPORTING_WM_CHECK") == check

        wait_until(managing, "openbox to manage the screen", timeout)

    def start(self, argv, title=None, timeout=10.0, env=None):
        """Start the program and wait until its window with that title (a pattern; by default the
        layout's title) is mapped."""
        title = title or "^" + re.escape(facts.title(facts.read_layout())) + "$"
        with self._log("program.log") as log:
            self.program = subprocess.Popen(argv, env={**self.environment(), **self.program_env, **(env or {})},
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                            preexec_fn=_die_with_parent)

        def find():
            if self.program.poll() is not None:
                raise TestFailure(f"{argv[0]} exited with {self.program.returncode} before showing its window; "
                                  f"see {self.artifacts}/program.log")
            ids = self.xdotool("search", "--onlyvisible", "--name", title, check=False).split()
            return ids[0] if ids else None

        self.window = int(wait_until(find, f"a visible window titled {title!r}", timeout))
        self.locate()
        return self.window

    def locate(self):
        """Read where the window's client area is on screen now, for clicks and screenshots."""
        info = subprocess.run(["xwininfo", "-display", f":{self.display}", "-id", str(self.window)],
                              capture_output=True, text=True, check=True).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line and "xwininfo" not in line)
        self.origin = (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]))
        self.size = (int(fields["Width"]), int(fields["Height"]))

    def frame(self):
        """The outer window around the client area, the one that is a child of the root."""
        window = self.window
        while True:
            parent, _ = self.x.query_tree(window)
            if parent in (0, self.x.root):
                return window
            window = parent

    # -- input ------------------------------------------------------------

    def xdotool(self, *args, check=True):
        done = subprocess.run(["xdotool", *args], env=self.environment(), capture_output=True, text=True,
                              timeout=10)
        if check and done.returncode != 0:
            raise TestFailure(f"xdotool {' '.join(args)} failed: {done.stderr.strip()}")
        return done.stdout

    def click(self, x, y):
        """Left click at client coordinates."""
        self.xdotool("mousemove", str(self.origin[0] + x), str(self.origin[1] + y), "click", "1")

    def click_centre(self, rect):
        left, top, width, height = rect
        self.click(left + width // 2, top + height // 2)

    def key(self, *keys):
        self.xdotool("key", "--delay", "20", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", str(self.type_delay), text)

    def request_close(self):
        """Ask the window to close, as a window manager's close button does."""
        self.x.send_delete_window(self.window)

    # -- output -----------------------------------------------------------

    def screenshot(self, name=None):
        """The client area as it shows on screen now; saved as PNG when named."""
        image = self.x.get_image(self.origin[0], self.origin[1], self.size[0], self.size[1])
        if name:
            self.save(image, name)
        return image

    def save(self, image, name):
        path = os.path.join(self.artifacts, f"{name}.png")
        write_png(path, image)
        return path
