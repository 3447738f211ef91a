#!/usr/bin/env python3
"""upcbars as a user sees it: the real program in a private Xvfb, clicked and typed
into with xdotool, judged by the pixels of its window.

    upcbars_e2e.py --program build/debug/app/upcbars --artifacts DIR CASE...
    upcbars_e2e.py --program build/windows/app/upcbars.exe --wine build/windows/wine \
                   --window-rects build/windows/tests/e2e/upcbars_window_rects.exe CASE...
    upcbars_e2e.py --web build/web/site [--prefix /some/folder/] [--page sub/folder/] CASE...
    upcbars_e2e.py --list [--windows | --web]

Each case runs in its own X server. Screenshots and the program's output are left in
the artifacts folder; a failing case also leaves failure.png there. The cases live in
cases/, one module a theme; --list prints their names, one a line, and CMake makes a
test e2e.<name> of each. With --wine the program is the Windows one, run under Wine in
the prefix of that folder (tests/wine prepares it) with openbox on every X server;
--list --windows names the cases that apply to it. With --web the program is the web page:
the site's folder served on 127.0.0.1 (under --prefix, as one folder of a larger host) to a
headless Chromium of each case's own, driven through its DevTools protocol (web/); --list
--web names the cases for it.
"""

import argparse
import importlib
import os
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from cases import CASES  # noqa: E402
from programs import program_for  # noqa: E402
from session import Session, TestFailure  # noqa: E402

# Each module registers its cases as it is imported; --list and a run of all follow this order.
for theme in ("display", "drawing", "picture", "fields", "geometry", "accessibility", "browser"):
    importlib.import_module(f"cases.{theme}")

OPENBOX_CONFIG = os.path.join(HERE, "openbox-rc.xml")


def applying(windows, web=False):
    if web:
        return [name for name, case in CASES.items() if case.browser]
    return [name for name, case in CASES.items() if not (windows and case.not_on_windows) and case.browser != "only"]


def run_in_browser(case, folder, program):
    from page import BrowserSession   # needs python3-websocket, which only the page's cases use

    with BrowserSession(folder, program) as s:
        try:
            case.run(s, program)
            if s.program is not None and s.program.poll() is not None:
                raise TestFailure(f"the page stopped answering during the case: {s.program.returncode}")
        except BaseException:
            if s.tab is not None and s.origin is not None:
                try:
                    print(f"  screenshot: {s.save(s.screenshot(), 'failure')}")
                    print(f"  the page says: {s.page_text()[:600]!r}")
                except Exception as shot_error:
                    print(f"  no failure screenshot: {shot_error}")
            raise


def run(name, program, artifacts):
    folder = os.path.join(artifacts, name)
    case = CASES[name]
    began = time.monotonic()
    try:
        if getattr(program, "browser", False):
            run_in_browser(case, folder, program)
        elif not case.server:
            case.run(None, program)
        else:
            with Session(folder, case.screen, program) as s:
                try:
                    if program.windows:
                        # Without a window manager Wine's windows take seconds to close and the
                        # keyboard focus follows the pointer.
                        s.start_window_manager(OPENBOX_CONFIG)
                    case.run(s, program)
                    if not case.ends_program and s.program.poll() is not None:
                        raise TestFailure(f"the program exited with {s.program.returncode} during the case")
                except BaseException:
                    if s.x is not None and s.origin is not None:
                        try:
                            print(f"  screenshot: {s.save(s.screenshot(), 'failure')}")
                        except Exception as shot_error:  # the server may be gone too
                            print(f"  no failure screenshot: {shot_error}")
                    raise
    except TestFailure as failure:
        print(f"FAIL {name} ({time.monotonic() - began:.1f} s): {failure}")
        log = os.path.join(folder, "program.log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                tail = f.read()[-2000:]
            if tail:
                print(f"  program output:\n{tail}")
        return False
    except Exception:
        print(f"ERROR {name} ({time.monotonic() - began:.1f} s)")
        traceback.print_exc(file=sys.stdout)
        return False
    print(f"PASS {name} ({time.monotonic() - began:.1f} s)")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", help="the upcbars to run; required unless --list")
    parser.add_argument("--artifacts", default=os.path.join(tempfile.gettempdir(), "upcbars-e2e"))
    parser.add_argument("--wine", metavar="DIR",
                        help="the program is the Windows one: run it under Wine in the prefix of DIR")
    parser.add_argument("--window-rects", metavar="EXE",
                        help="with --wine: upcbars_window_rects.exe, which asks Windows where the window is")
    parser.add_argument("--web", metavar="SITE", help="the program is the web page: serve the site's folder SITE "
                                                       "and open it in headless Chromium; with --list: the cases "
                                                       "for the page (no SITE then)", nargs="?", const="")
    parser.add_argument("--prefix", default="/", help="with --web: the folder of the host the site is served under")
    parser.add_argument("--page", default="", help="with --web: the page's folder inside the site, when SITE is a "
                                                   "host holding it among others")
    parser.add_argument("--list", action="store_true", help="print the name of every case, one a line, and run none")
    parser.add_argument("--windows", action="store_true", help="with --list: only the cases that apply to the "
                                                               "Windows program")
    parser.add_argument("cases", nargs="*", help=f"any of {', '.join(CASES)}; all that apply when none")
    args = parser.parse_args()
    if args.list:
        if args.cases:
            parser.error("--list takes no case names")
        print("\n".join(applying(args.windows, args.web is not None)))
        return 0
    if args.web:
        return run_web(parser, args)
    if args.program is None:
        parser.error("the following arguments are required: --program")
    unknown = [c for c in args.cases if c not in CASES]
    if unknown:
        parser.error(f"unknown case {', '.join(unknown)}")
    windows = args.wine is not None
    if windows and args.window_rects is None:
        parser.error("--wine needs --window-rects")
    not_here = [f"{c} ({CASES[c].not_on_windows})" for c in args.cases if windows and CASES[c].not_on_windows]
    if not_here:
        parser.error(f"not for the Windows program: {'; '.join(not_here)}")
    if not os.access(args.program, os.F_OK if windows else os.X_OK):
        parser.error(f"{args.program} is not {'there' if windows else 'an executable'}")
    program = program_for(os.path.abspath(args.program), args.wine,
                          os.path.abspath(args.window_rects) if windows else None)
    results = [run(name, program, args.artifacts) for name in args.cases or applying(windows)]
    return 0 if all(results) else 1


def run_web(parser, args):
    sys.path.insert(0, os.path.join(HERE, "web"))
    from page import WebProgram

    if args.program or args.wine:
        parser.error("--web takes no --program or --wine")
    not_here = [c for c in args.cases if c in CASES and not CASES[c].browser]
    unknown = [c for c in args.cases if c not in CASES]
    if unknown or not_here:
        parser.error(f"unknown case {', '.join(unknown)}" if unknown else f"not for the web page: {', '.join(not_here)}")
    program = WebProgram(args.web, args.prefix, args.page)
    results = [run(name, program, args.artifacts) for name in args.cases or applying(False, True)]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
