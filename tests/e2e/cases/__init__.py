"""The end-to-end cases, one module a theme. A case is a function of a session and the
program (programs.Program: its command line, how it names files), and @case registers it
under its own name: that name is the one given on upcbars_e2e.py's command line, printed
by its --list and, as e2e.<name> (e2e.wine.<name> for the Windows program), the test's
name in ctest.

Every case runs against the Windows program under Wine too, unless it is marked with
not_on_windows="why": what it checks is something only the Linux program has (Qt's
platforms and scale factor, a display server it can lose). The reason is written once,
beside the cases it covers."""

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


CASES = {}   # name -> Case, in the order the modules were imported and define them


def case(function=None, *, server=True, ends_program=False, screen=SCREEN, not_on_windows=None):
    """Registers a case under its function's name: @case, or @case(ends_program=True) and the like."""
    def register(function):
        name = function.__name__
        # The name becomes part of a ctest name and of a folder in the artifacts.
        if not re.fullmatch(r"[a-z][a-z0-9_]*", name):
            raise ValueError(f"case {name!r} in {function.__module__}: names are lower case, digits and _")
        if name in CASES:
            raise ValueError(f"case {name!r} defined twice: in {CASES[name].run.__module__} and {function.__module__}")
        CASES[name] = Case(function, server, ends_program, screen, not_on_windows)
        return function

    return register if function is None else register(function)
