"""How the harness starts the program a case runs: the Linux build as it is, or the Windows
build, upcbars.exe, under Wine in a prefix that tests/wine prepares (one for the whole test
run, shared by every case; each case still has an X server of its own).

Under Wine the X window of the program's window is only its client area, openbox frames it
with a frame of its own, and where Windows put the window and how large it made it (the
layout gives the outer rectangle, frame included) is known only inside the Windows system:
a small Windows program, upcbars_window_rects.exe, asks it (GetWindowRect).
"""

import os
import shutil
import subprocess

import facts

from session import TestFailure

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_TOOLS = os.path.join(HERE, "..", "wine")


class Program:
    """The Linux program: its path is its whole command line."""
    windows = False
    type_delay = 20   # milliseconds between the keys xdotool types

    def __init__(self, path):
        self.path = path
        self.argv = [path]
        self.env = {}   # what starting it needs beyond the session's own environment

    def native_path(self, path):
        """A file's path as the program's own file dialog takes it."""
        return path

    def window_rects(self, s):
        """(outer, client) of the window as its window system reports them; None where X shows both."""
        return None

    def clipboard_display(self):
        """The X display whose clipboard the program uses; None for the session's own."""
        return None


class WineProgram(Program):
    """The Windows program under Wine, in the prefix of wine_dir (prepared by tests/wine/prefix)."""
    windows = True
    # Wine maps a character missing from the keyboard to a key of its own as it comes; typed faster, a
    # non-ASCII one is lost when the machine is busy.
    type_delay = 100

    def __init__(self, path, wine_dir, rects_helper=None):
        super().__init__(path)
        self.wine_dir = os.path.abspath(wine_dir)
        self.rects_helper = rects_helper
        if shutil.which("wine") is None:
            raise TestFailure("wine is not installed (scripts/setup installs it)")
        if not os.path.exists(os.path.join(self.wine_dir, "ready")):
            # Run by hand, outside the test run's fixture: the prefix is made (or found) first.
            subprocess.run([os.path.join(WINE_TOOLS, "prefix"), "ensure", self.wine_dir], check=True,
                           stdin=subprocess.DEVNULL, timeout=300)
        self.env = self._wine_environment()
        self.argv = ["wine", path]

    def _wine_environment(self):
        # The one definition of the prefix's environment is tests/wine/environment; the X display is
        # each case's own.
        script = f'. "{os.path.join(WINE_TOOLS, "environment")}" && upcbars_wine_environment "$1" && env -0'
        done = subprocess.run(["bash", "-c", script, "bash", self.wine_dir], capture_output=True, check=True,
                              timeout=30)
        env = dict(entry.split("=", 1) for entry in done.stdout.decode().split("\0") if "=" in entry)
        return {name: value for name, value in env.items() if name == "HOME" or name.startswith("WINE")}

    def clipboard_display(self):
        # Wine's desktop process serves the clipboard of every program of the prefix, on the display it was
        # started on.
        return self.desktop_display()

    def desktop_display(self):
        """The X display of the prefix's desktop: the test run's own (tests/e2e/wine/desktop), which it names
        in the prefix's folder."""
        try:
            with open(os.path.join(self.wine_dir, "display")) as f:
                return f.read().strip()
        except FileNotFoundError:
            raise TestFailure(f"{self.wine_dir}/display names no display for the prefix's desktop: start it with "
                              f"tests/e2e/wine/desktop start") from None

    def native_path(self, path):
        # Wine's drive Z: is the root of the Unix file system.
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def window_rects(self, s, title=None):
        title = title or facts.title(facts.read_layout())
        done = subprocess.run(["wine", self.rects_helper, title], env={**s.environment(), **self.env},
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
        found, screen = [], None
        for line in done.stdout.splitlines():
            words = line.split()
            if len(words) == 3 and words[0] == "screen":
                screen = (int(words[1]), int(words[2]))
            elif len(words) == 10 and words[0] == "outer" and words[5] == "client":
                found.append((tuple(map(int, words[1:5])), tuple(map(int, words[6:10]))))
        if screen is not None and screen != s.screen:
            # Wine's desktop clips every window to its own size, whatever the X server's screen is.
            raise TestFailure(f"Wine's desktop is {screen[0]} x {screen[1]}, the X server's screen {s.screen[0]} x "
                              f"{s.screen[1]}: the prefix's server in {self.wine_dir} was started on another "
                              f"display, or none")
        # The cases of one run share the prefix, so its windows of that title are every case's: the
        # one whose client area is where this case's X window shows it. Each case's program puts its
        # window at the same place, so any of them answers for all.
        mine = [rects for rects in found if rects[1] == s.origin + s.size]
        if not mine:
            raise TestFailure(f"Windows reports no visible window {title!r} with the client area at {s.origin} size "
                              f"{s.size} that X shows; it reports {found} (status {done.returncode}, "
                              f"{done.stderr.strip()[-300:]!r})")
        return mine[0]


def program_for(path, wine_dir=None, rects_helper=None):
    if wine_dir is None:
        return Program(path)
    return WineProgram(path, wine_dir, rects_helper)
