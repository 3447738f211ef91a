"""What a screen reader finds through the accessibility bus: at the centre of each
control, that control by its accessible name; beside the controls, the drawing
(on X11 a canvas named for what it shows, on Wayland the window itself, which
the drawing is part of there)."""

import os

import atspi
from cases import case
from compositor import Compositor
from session import TestFailure
from window import ACCESSIBLE_NAMES, BOUNDS, CONTROL_NAMES, FREE_AREA, TITLE, WINDOW_POS, WINDOW_SIZE, wait_painted

# The bus these cases read is AT-SPI over D-Bus, the Linux desktops'.
LINUX_BUS = ("the accessibility bus is AT-SPI, the Linux desktops'; Windows screen readers ask UI Automation and "
             "MSAA, which nothing here reads under Wine")


def centre(bounds):
    left, top, width, height = bounds
    return left + width // 2, top + height // 2


def bus_for(artifacts, display_env):
    unavailable = atspi.available()
    if unavailable:
        raise TestFailure(f"no accessibility bus: {unavailable}")
    return atspi.AccessibilityBus(os.path.join(artifacts, "atspi"), display_env)


def expect_controls_found(bus, frame, to_point):
    """to_point: a client point as the coordinates GetAccessibleAtPoint is given."""
    dest = frame[0]
    for name in CONTROL_NAMES:
        path = bus.at_point(frame, *to_point(*centre(BOUNDS[name])))
        if path == atspi.NULL:
            raise TestFailure(f"nothing found at the centre of {name}")
        found = bus.name(dest, path)
        if found != ACCESSIBLE_NAMES[name]:
            raise TestFailure(f"at the centre of {name} the bus finds {found!r} "
                              f"({bus.role_name(dest, path)}), not {ACCESSIBLE_NAMES[name]!r}")


@case(not_on_windows=LINUX_BUS)
def accessible_at_each_control(s, program):
    with bus_for(s.artifacts, {k: v for k, v in s.environment().items()
                               if k in ("DISPLAY", "XDG_RUNTIME_DIR")}) as bus:
        s.start(program.argv, env=bus.environment())
        if s.origin != WINDOW_POS or s.size != WINDOW_SIZE:
            raise TestFailure(f"window at {s.origin} size {s.size}, expected {WINDOW_POS} size {WINDOW_SIZE}")
        wait_painted(s)
        frame = bus.frame(TITLE)

        def on_screen(x, y):
            return s.origin[0] + x, s.origin[1] + y, atspi.SCREEN_COORDINATES

        expect_controls_found(bus, frame, on_screen)
        path = bus.at_point(frame, *on_screen(*FREE_AREA))
        if path == atspi.NULL:
            raise TestFailure("nothing found beside the controls, where the drawing's canvas is")
        name, role = bus.name(frame[0], path), bus.role_name(frame[0], path)
        if (name, role) != ("Picture", "canvas"):
            raise TestFailure(f"beside the controls the bus finds {name!r} ({role}), not the canvas 'Picture'")


@case(ends_program=True, not_on_windows=LINUX_BUS)
def accessible_at_each_control_wayland(s, program):
    with Compositor(os.path.join(s.artifacts, "weston")) as w:
        with bus_for(s.artifacts, {k: v for k, v in w.environment().items()
                                   if k in ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}) as bus:
            w.start(program.argv, env=bus.environment())
            frame = bus.frame(TITLE, timeout=15)

            # A Wayland client knows no screen coordinates, only its window's.
            def in_window(x, y):
                return x, y, atspi.WINDOW_COORDINATES

            expect_controls_found(bus, frame, in_window)
            path = bus.at_point(frame, *in_window(*FREE_AREA))
            if path != atspi.NULL:
                raise TestFailure(f"beside the controls the bus finds {bus.name(frame[0], path)!r} "
                                  f"({bus.role_name(frame[0], path)}), where only the window is")
