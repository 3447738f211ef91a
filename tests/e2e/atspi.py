"""A private accessibility bus, read as a screen reader reads it: a session D-Bus of
the test's own, the AT-SPI bus launcher and registry on it, and the program's
accessible objects asked through gdbus, as any assistive technology asks them.

Qt's AT-SPI bridge talks to the bus only when something says a screen reader wants
it; QT_LINUX_ACCESSIBILITY_ALWAYS_ON in the program's environment says so.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile

from session import PrivateServers, TestFailure, _die_with_parent, stop, wait_until

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ROOT = "/org/a11y/atspi/accessible/root"
NULL = "/org/a11y/atspi/null"
# AT-SPI's coordinate types.
SCREEN_COORDINATES = 0
WINDOW_COORDINATES = 1


def _own_group():
    # The launcher starts the accessibility bus's own dbus-daemon, which the
    # registry is activated on; in a process group of their own they are all
    # ended together.
    os.setpgid(0, 0)
    _die_with_parent()


def available():
    """Why the bus cannot run here, or None when it can."""
    for tool in ("dbus-daemon", "gdbus"):
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    if not os.access(LAUNCHER, os.X_OK):
        return f"{LAUNCHER} is not installed (at-spi2-core)"
    return None


class AccessibilityBus(PrivateServers):
    def __init__(self, artifacts, display_env):
        """display_env: the display a program of the test runs on (DISPLAY or
        WAYLAND_DISPLAY, XDG_RUNTIME_DIR), which the launcher is told of too."""
        self.artifacts = artifacts
        os.makedirs(artifacts, exist_ok=True)
        self._folder = tempfile.TemporaryDirectory(prefix="upcbars-e2e-atspi-")
        self._display_env = display_env
        self.session = None
        self.launcher = None
        self.address = None

    def close(self):
        if self.launcher is not None:
            try:
                os.killpg(self.launcher.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.launcher.wait(timeout=10)
        stop(self.session)
        self._folder.cleanup()

    def _start(self):
        socket = os.path.join(self._folder.name, "session-bus")
        with self._log("dbus.log") as log:
            self.session = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={socket}"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, preexec_fn=_die_with_parent)
        wait_until(lambda: os.path.exists(socket) or self.session.poll() is not None, "the session bus")
        if self.session.poll() is not None:
            raise TestFailure(f"dbus-daemon exited with {self.session.returncode}; see {self.artifacts}/dbus.log")
        self.session_address = f"unix:path={socket}"
        with self._log("at-spi-bus-launcher.log") as log:
            self.launcher = subprocess.Popen(
                [LAUNCHER, "--launch-immediately"], env=self._environment(),
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, preexec_fn=_own_group)

        def address():
            if self.launcher.poll() is not None:
                raise TestFailure(f"the AT-SPI bus launcher exited with {self.launcher.returncode}; "
                                  f"see {self.artifacts}/at-spi-bus-launcher.log")
            done = subprocess.run(["gdbus", "call", "--address", self.session_address, "--dest", "org.a11y.Bus",
                                   "--object-path", "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                                  capture_output=True, text=True, timeout=10)
            found = re.fullmatch(r"\('(.+)',\)", done.stdout.strip())
            return found.group(1) if done.returncode == 0 and found else None

        self.address = wait_until(address, "the accessibility bus", timeout=10)

    def _environment(self):
        return {**os.environ, **self._display_env, "DBUS_SESSION_BUS_ADDRESS": self.session_address}

    def environment(self):
        """What a program needs, beside its display, to speak to this bus as a screen reader wants."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.session_address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    # -- asking ----------------------------------------------------------

    def call(self, dest, path, method, *args):
        """gdbus's text of the reply of one method (interface.method) on the accessibility bus."""
        done = subprocess.run(["gdbus", "call", "--address", self.address, "--dest", dest, "--object-path", path,
                               "--method", method, *map(str, args)], capture_output=True, text=True, timeout=10)
        if done.returncode != 0:
            raise TestFailure(f"{method} on {dest} {path} failed: {done.stderr.strip()}")
        return done.stdout.strip()

    def children(self, dest, path):
        """(bus name, path) of each child of an accessible object."""
        reply = self.call(dest, path, "org.a11y.atspi.Accessible.GetChildren")
        return re.findall(r"\('([^']+)', objectpath '([^']+)'\)", reply)

    def name(self, dest, path):
        reply = self.call(dest, path, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible", "Name")
        found = re.fullmatch(r"\(<'(.*)'>,\)", reply)
        if not found:
            raise TestFailure(f"the name of {path} came as {reply}")
        return found.group(1)

    def role_name(self, dest, path):
        reply = self.call(dest, path, "org.a11y.atspi.Accessible.GetRoleName")
        found = re.fullmatch(r"\('(.*)',\)", reply)
        if not found:
            raise TestFailure(f"the role of {path} came as {reply}")
        return found.group(1)

    def frame(self, title, timeout=10.0):
        """(bus name, path) of the one top-level window of that name among the
        applications the registry knows, once it shows there."""
        def find():
            frames = [(dest, path) for app_dest, app_path in self.children("org.a11y.atspi.Registry", ROOT)
                      for dest, path in self.children(app_dest, app_path) if self.name(dest, path) == title]
            if len(frames) > 1:
                raise TestFailure(f"{len(frames)} windows named {title!r} on the accessibility bus")
            return frames[0] if frames else None

        return wait_until(find, f"a window named {title!r} on the accessibility bus", timeout=timeout)

    def at_point(self, frame, x, y, coordinates):
        """What a screen reader finds at a point of a window: the path of the
        deepest object there, or NULL; found by the program itself, which
        goes down from the window to the deepest child at the point."""
        dest, path = frame
        reply = self.call(dest, path, "org.a11y.atspi.Component.GetAccessibleAtPoint", x, y, coordinates)
        found = re.search(r"objectpath '([^']+)'", reply)
        if not found:
            raise TestFailure(f"GetAccessibleAtPoint answered {reply}")
        return found.group(1)
