#!/usr/bin/env python3
"""Runs one command as the one client of a private headless Weston, on Qt's
Wayland platform, and ends with the command's status.

    on-weston.py ARTIFACTS COMMAND [ARGUMENT...]

The compositor is the end-to-end tests' own (tests/e2e/compositor.py): pixman
drawing into memory, no X display in the environment; its log is left in
ARTIFACTS.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from compositor import Compositor  # noqa: E402

if len(sys.argv) < 3:
    sys.exit(__doc__)
with Compositor(sys.argv[1]) as weston:
    sys.exit(subprocess.run(sys.argv[2:], env=weston.environment()).returncode)
