#!/usr/bin/env python3
"""upcbars as a user sees it: the real program in a private Xvfb, clicked and typed
into with xdotool, judged by the pixels of its window.

    upcbars_e2e.py --program build/debug/app/upcbars --artifacts DIR CASE...
    upcbars_e2e.py --list

Each case runs in its own X server. Screenshots and the program's output are left in
the artifacts folder; a failing case also leaves failure.png there. The cases live in
cases/, one module a theme; --list prints their names, one a line, and CMake makes a
test e2e.<name> of each.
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
from session import Session, TestFailure  # noqa: E402

# Each module registers its cases as it is imported; --list and a run of all follow this order.
for theme in ("display", "drawing", "picture", "fields", "geometry", "accessibility"):
    importlib.import_module(f"cases.{theme}")


def run(name, program, artifacts):
    folder = os.path.join(artifacts, name)
    case = CASES[name]
    began = time.monotonic()
    try:
        if not case.server:
            case.run(None, program)
        else:
            with Session(folder, case.screen) as s:
                try:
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
    parser.add_argument("--list", action="store_true", help="print the name of every case, one a line, and run none")
    parser.add_argument("cases", nargs="*", help=f"any of {', '.join(CASES)}; all when none")
    args = parser.parse_args()
    if args.list:
        if args.cases:
            parser.error("--list takes no case names")
        print("\n".join(CASES))
        return 0
    if args.program is None:
        parser.error("the following arguments are required: --program")
    unknown = [c for c in args.cases if c not in CASES]
    if unknown:
        parser.error(f"unknown case {', '.join(unknown)}")
    if not os.access(args.program, os.X_OK):
        parser.error(f"{args.program} is not an executable")
    results = [run(name, os.path.abspath(args.program), args.artifacts) for name in args.cases or CASES]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
