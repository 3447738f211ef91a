"""The end-to-end cases, one module a theme. A case is a function of a session and the
program (programs.Program: its command line, how it names files), and @case registers it
under its own name: that name is the one given on upcbars_e2e.py's command line, printed
by its --list and, as e2e.<name> (e2e.wine.<name> for the Windows program), the test's
name in ctest.

Every case runs against the Windows program under Wine too, unless it is marked with
not_on_windows="why": what it checks is something only the Linux program has (Qt's
platforms and scale factor, a display server it can lose). The reason is written once,
beside the cases it covers.

The web page (upcbars_e2e.py --web) runs only the cases marked browser=True, which drive
it through the calls a session and the page share (start, click, key, type, screenshot),
and those marked browser="only", written for what only a page has (web/page.py)."""

import dataclasses
import re
from typing import Callable

from session import SCREEN


@dataclasses.dataclass(frozen=True)
class Case:
    run: Callable            # run(session, program); the session is None without a server
    server: bool             # runs in an X server of its own
    ends_program: bool       # the program is meant to have ended when run returns
    screen: tuple            # that server's screen, (width, height)
    not_on_windows: str      # why the case does not apply to the Windows program; None when it does
    browser: object          # False: not for the web page; True: for it too; "only": for it alone


CASES = {}   # name -> Case, in the order the modules were imported and define them


def case(function=None, *, server=True, ends_program=False, screen=SCREEN, not_on_windows=None, browser=False):
    """Registers a case under its function's name: @case, or @case(ends_program=True) and the like."""
    def register(function):
        name = function.__name__
        # The name becomes part of a ctest name and of a folder in the artifacts.
        if not re.fullmatch(r"[a-z][a-z0-9_]*", name):
            raise ValueError(f"case {name!r} in {function.__module__}: names are lower case, digits and _")
        if name in CASES:
            raise ValueError(f"case {name!r} defined twice: in {CASES[name].run.__module__} and {function.__module__}")
        if browser not in (False, True, "only"):
            raise ValueError(f"case {name!r}: browser is False, True or \"only\"")
        CASES[name] = Case(function, server, ends_program, screen, not_on_windows, browser)
        return function

    return register if function is None else register(function)
