"""One private headless Weston with one program in it: the Wayland counterpart of
session.Session. Weston draws with pixman into memory and, started with --debug,
lets weston-screenshooter read the whole output back.

Nothing can click or type on a headless compositor (it has no seat), so what is
judged is what the output shows and how the program ends when asked to.
"""

import os
import subprocess
import tempfile

from session import SCREEN, PrivateServers, TestFailure, _die_with_parent, stop, wait_until
from xproto import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOCKET = "upcbars-e2e"
# weston.ini's background colour as red, green, blue.
DESKTOP = (0x20, 0x30, 0x40)


def read_ppm(data):
    """An 8-bit binary PPM (P6) as an Image."""
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise TestFailure(f"not an 8-bit binary PPM: {fields}")
    width, height = int(fields[1]), int(fields[2])
    return Image(width, height, data[at + 1:at + 1 + width * height * 3])


class Compositor(PrivateServers):
    def __init__(self, artifacts, screen=SCREEN):
        self.artifacts = artifacts
        os.makedirs(artifacts, exist_ok=True)
        self.screen = screen
        self._runtime = tempfile.TemporaryDirectory(prefix="upcbars-e2e-wayland-")
        self.weston = None
        self.program = None

    def close(self):
        stop(self.program)
        stop(self.weston)
        self._runtime.cleanup()

    def _environment(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "XDG_", "DESKTOP_SESSION", "XAUTHORITY", "DISPLAY"))}
        env["XDG_RUNTIME_DIR"] = self._runtime.name
        return env

    def environment(self):
        """What a program needs to show its window on this compositor, and nothing of an X display."""
        environment = {**self._environment(), "WAYLAND_DISPLAY": SOCKET, "QT_QPA_PLATFORM": "wayland"}
        if "ASAN_OPTIONS" in environment:
            # Mesa's EGL driver, which Qt's Wayland platform loads, is unloaded before the leak
            # check; only a full unwind at each allocation shows that its one-time buffer is its own.
            environment["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        return environment

    def _start(self):
        with self._log("weston.log") as log:
            self.weston = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--use-pixman", f"--width={self.screen[0]}",
                 f"--height={self.screen[1]}", f"--socket={SOCKET}", f"--config={HERE}/weston.ini", "--debug"],
                env=self._environment(), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=_die_with_parent)

        def desktop_shown():
            if self.weston.poll() is not None:
                raise TestFailure(f"weston exited with {self.weston.returncode}; see {self.artifacts}/weston.log")
            if not os.path.exists(os.path.join(self._runtime.name, SOCKET)):
                return None
            # The desktop shell is a client of its own and paints the background a moment later.
            image = self.screenshot(check=False)
            return image if image and image.runs(0) == [(0, image.width, DESKTOP)] else None

        self.desktop = wait_until(desktop_shown, "weston to show its desktop", timeout=15)

    def start(self, argv, env=None):
        with self._log("program.log") as log:
            self.program = subprocess.Popen(argv, env={**self.environment(), **(env or {})},
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                            preexec_fn=_die_with_parent)

    def screenshot(self, check=True):
        """The whole output as it shows now (None when check is false and it cannot be read)."""
        with tempfile.TemporaryDirectory(dir=self._runtime.name) as folder:
            # weston-screenshooter writes wayland-screenshot-<date and time>.png where it runs.
            done = subprocess.run(["weston-screenshooter"], env=self.environment(), cwd=folder,
                                  capture_output=True, timeout=20)
            shots = [name for name in os.listdir(folder) if name.endswith(".png")]
            if done.returncode != 0 or len(shots) != 1:
                if not check:
                    return None
                raise TestFailure(f"weston-screenshooter failed with {done.returncode}, wrote {shots}: "
                                  f"{done.stderr.decode(errors='replace').strip()}")
            ppm = subprocess.run(["convert", os.path.join(folder, shots[0]), "-depth", "8", "ppm:-"],
                                 capture_output=True, timeout=20, check=True).stdout
        return read_ppm(ppm)
