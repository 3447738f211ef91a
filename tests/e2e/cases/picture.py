"""The picture: a drawn UPC-A read back by zbarimg, saved through the window's menu
and the save dialog, copied to the clipboard, saves that fail (a folder that cannot be
written, /proc, a named pipe), and the menu itself."""

import os
import re
import shutil
import stat
import subprocess
import tempfile
import time

from cases import case
from session import TestFailure, wait_until, write_ppm
from window import (
    BAND_BOTTOM, BAND_TOP, BLACK, BUTTON_DRAW, BUTTON_UPC, EDIT1, EDIT2, ENCODED_INITIAL_DIGITS, INITIAL_DRAWING,
    PIXELS_PER_MODULE, QUIET_ZONE, SAVE_DIALOG_TITLE, WHITE, clipboard, close_and_expect_exit, drawing, expect_band,
    open_menu, settled_screenshot, start, wait_for_band, wait_for_drawing, with_menu,
)
from xproto import Image


UPC_A = "036000291452"  # a UPC-A number with a valid check digit
# Start guard, 6 digits, centre guard, 6 digits, end guard: 59 elements, 95 modules.
UPC_A_ELEMENTS, UPC_A_END = 3 + 6 * 4 + 5 + 6 * 4 + 3, QUIET_ZONE + 95 * PIXELS_PER_MODULE


def draw_upc_a(s, program, number=UPC_A):
    """Start the program, encode number, add the end guard and draw; gives the background and the screenshot."""
    background = start(s, program)
    s.click_centre(EDIT2)
    s.key("ctrl+a")
    s.type(number)
    s.click_centre(BUTTON_UPC)
    # The encoder leaves the end guard to the user.
    s.click(EDIT1[2] - 20, EDIT1[1] + EDIT1[3] // 2)
    s.key("End")
    s.type("111")
    s.click_centre(BUTTON_DRAW)

    def complete(image):
        runs = image.runs(BAND_TOP)
        if len(runs) == UPC_A_ELEMENTS + 2 and runs[-2][1] == UPC_A_END and runs[-1][2] == background:
            return image
        return None

    image = wait_for_band(s, complete, f"a drawing of {UPC_A_ELEMENTS} elements ending at x {UPC_A_END}", background)
    return background, image


def barcode_read(path, number=UPC_A):
    """Fails unless zbarimg reads number from the picture file at path."""
    read = subprocess.run(["zbarimg", "--raw", "-q", path], capture_output=True, text=True, timeout=20)
    decoded = read.stdout.split()
    if decoded not in ([number], ["0" + number]):
        raise TestFailure(f"zbarimg read {decoded or 'nothing'} from {os.path.basename(path)} "
                          f"(status {read.returncode}), expected {number}")


@case(browser=True)
def barcode_readback(s, program):
    background, image = draw_upc_a(s, program)
    s.save(image, "barcode")
    # Whatever the bars are, they fill the band from top to bottom and nothing outside it.
    expect_band(image.crop(0, 0, UPC_A_END, image.height), image.runs(BAND_TOP, 0, UPC_A_END), background, "barcode")

    # The drawing has no right quiet zone of its own: give it one, as on paper.
    path = os.path.join(s.artifacts, "barcode-label.ppm")
    write_ppm(path, labelled(image))
    barcode_read(path)


def beside(image, colour, width):
    """image with `width` columns of colour on each side."""
    edge = bytes(colour) * width
    return Image(image.width + 2 * width, image.height,
                 b"".join(edge + image.row_bytes(y) + edge for y in range(image.height)))


def labelled(screenshot):
    """The band of bars as the screenshot shows it, followed by a quiet zone as wide as the one it starts with:
    the picture the program makes of it."""
    bars = screenshot.crop(0, BAND_TOP, UPC_A_END, BAND_BOTTOM)
    return Image(bars.width + QUIET_ZONE, bars.height,
                 b"".join(bars.row_bytes(y) + bytes(WHITE) * QUIET_ZONE for y in range(bars.height)))


def expect_read_between_black(path, what):
    """The picture file at path still reads with black right beside it on both sides, as it does dropped into a
    document between dark things: it brings its quiet zones with it."""
    framed = os.path.splitext(path)[0] + "-between-black.ppm"
    write_ppm(framed, beside(image_file(path), BLACK, 40))
    try:
        barcode_read(framed)
    except TestFailure as failure:
        raise TestFailure(f"{what} between black areas: {failure}") from None


# -- the window's menu and the save dialog --------------------------------

SAVE_DIALOG = "^" + re.escape(SAVE_DIALOG_TITLE) + "$"


def visible_windows(s, title):
    return s.xdotool("search", "--onlyvisible", "--name", title, check=False).split()


def wait_for_window(s, title, what):
    return wait_until(lambda: visible_windows(s, title), what)[0]


def wait_until_gone(s, title, what):
    wait_until(lambda: not visible_windows(s, title), what)


def choose_save(s, open_with):
    """Open the menu as open_with does, choose "Save picture as…" by its access key, wait for the dialog."""
    open_with()
    s.key("s")
    dialog = wait_for_window(s, SAVE_DIALOG, "the save dialog after \"Save picture as…\"")
    # Keys reach it only once it has the focus, which comes a little after it shows.
    wait_until(lambda: s.xdotool("getwindowfocus", check=False).strip() == dialog,
               "the save dialog to take the keyboard focus")
    return dialog


def save_through_dialog(s, program, path, then=None):
    """Right-click, "Save picture as…", type path (as the program names files) into the dialog, Enter; then the
    keys of `then`, if any."""
    dialog = choose_save(s, lambda: open_menu(s))
    s.type(program.native_path(path))
    s.key("Return")
    if then:
        # The question the dialog asks has the dialog's title too.
        wait_until(lambda: len(visible_windows(s, SAVE_DIALOG)) > 1, "the save dialog's question")
        wait_until(lambda: s.xdotool("getwindowfocus", check=False).strip() not in ("", dialog),
                   "the question to take the keyboard focus")
        s.key(*then)
    wait_until_gone(s, SAVE_DIALOG, "the save dialog to close")


def image_file(path):
    """The pixels of a picture file, through ImageMagick, as an Image."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, timeout=20, check=True).stdout
    magic, width, height, maximum, rgb = ppm.split(maxsplit=4)
    if magic != b"P6" or maximum != b"255":
        raise TestFailure(f"{path}: ImageMagick gave an unexpected {magic!r} of maximum {maximum!r}")
    return Image(int(width), int(height), rgb)


def expect_picture(path, band, what):
    """The file at path shows exactly the pixels of band, the drawing as the window showed it."""
    picture = image_file(path)
    if (picture.width, picture.height) != (band.width, band.height):
        raise TestFailure(f"{what} is {picture.width} x {picture.height}, the drawing {band.width} x {band.height}")
    for y in range(band.height):
        if picture.row_bytes(y) != band.row_bytes(y):
            raise TestFailure(f"{what}, row {y}: {picture.runs(y)[:6]}, on screen {band.runs(y)[:6]}")


@case
def picture_save(s, program):
    _, image = draw_upc_a(s, program)
    band = labelled(image)
    # Afresh: a file left by an earlier run would make the dialog ask before replacing it.
    folder = os.path.join(s.artifacts, "pictures")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)

    png = os.path.join(folder, "upc-a.png")
    save_through_dialog(s, program, png)
    wait_until(lambda: os.path.exists(png), f"{png} to be written")
    expect_picture(png, band, "the saved PNG")
    barcode_read(png)
    expect_read_between_black(png, "the saved PNG")

    svg = os.path.join(folder, "upc-a.svg")
    save_through_dialog(s, program, svg)
    wait_until(lambda: os.path.exists(svg), f"{svg} to be written")
    rendered = os.path.join(folder, "upc-a.svg.png")
    subprocess.run(["rsvg-convert", svg, "-o", rendered], check=True, timeout=20)
    expect_picture(rendered, band, "the saved SVG rendered by rsvg-convert")
    barcode_read(rendered)
    expect_read_between_black(rendered, "the saved SVG")

    # No suffix typed: the dialog's first format adds its own.
    save_through_dialog(s, program, os.path.join(folder, "plain"))
    wait_until(lambda: os.path.exists(os.path.join(folder, "plain.png")), "plain.png to be written")
    expect_picture(os.path.join(folder, "plain.png"), band, "the picture saved without a suffix")
    if sorted(os.listdir(folder)) != ["plain.png", "upc-a-between-black.ppm", "upc-a.png", "upc-a.svg",
                                      "upc-a.svg-between-black.ppm", "upc-a.svg.png"]:
        raise TestFailure(f"the folder holds {sorted(os.listdir(folder))}")


@case
def picture_copy(s, program):
    _, image = draw_upc_a(s, program)
    open_menu(s)
    s.key("c")

    def offered():
        targets = (clipboard(s, "TARGETS") or b"").split()
        return targets if b"image/png" in targets and b"image/svg+xml" in targets else None

    try:
        wait_until(offered, "the clipboard to offer image/png and image/svg+xml")
    except TestFailure as failure:
        raise TestFailure(f"{failure}; it offers {clipboard(s, 'TARGETS')!r}") from None
    png = os.path.join(s.artifacts, "clipboard.png")
    with open(png, "wb") as f:
        f.write(clipboard(s, "image/png") or b"")
    expect_picture(png, labelled(image), "the PNG on the clipboard")
    barcode_read(png)
    expect_read_between_black(png, "the PNG on the clipboard")
    svg = clipboard(s, "image/svg+xml") or b""
    size = f'width="{UPC_A_END + QUIET_ZONE}px" height="{BAND_BOTTOM - BAND_TOP}px"'.encode()
    if not svg.startswith(b"<?xml") or size not in svg:
        raise TestFailure(f"the SVG on the clipboard begins {svg[:200]!r}")


# Under Wine files are opened by the Wine server, which has the rights of whoever started the prefix: for root
# no folder is read-only, whatever its mode, and dropping the program's own rights changes nothing.
ROOT_UNDER_WINE = "run as root, a folder the Windows program cannot write into cannot be made under Wine" \
    if os.geteuid() == 0 else None


@case(not_on_windows=ROOT_UNDER_WINE)
def picture_save_fails(s, program):
    """Saving over a file in a folder that cannot be written: a message box, and the old file as it was."""
    folder = os.path.join(s.artifacts, "read-only")
    if os.path.isdir(folder):
        os.chmod(folder, 0o755)
        shutil.rmtree(folder)
    os.makedirs(folder)
    old = os.path.join(folder, "upc-a.png")
    with open(old, "wb") as f:
        f.write(b"the old picture")
    os.chmod(folder, 0o555)
    try:
        # Root writes into any folder unless it gives up overriding permissions.
        wrapper = ["setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"] if os.geteuid() == 0 else []
        background = start(s, program, wrapper)
        s.click_centre(BUTTON_DRAW)
        wait_for_drawing(s, INITIAL_DRAWING, background, "\"Generisi\" to draw the initial pattern")
        # The file exists, so the dialog asks first; "y" answers yes.
        save_through_dialog(s, program, old, then=["y"])
        box = wait_for_window(s, "^upcbars$", "a message box about the failed save")
        s.save(settled_screenshot(s), "save_failed")
        with open(old, "rb") as f:
            if f.read() != b"the old picture":
                raise TestFailure("the failed save changed the old file")
        if os.listdir(folder) != ["upc-a.png"]:
            raise TestFailure(f"the failed save left {sorted(os.listdir(folder))} in the folder")
        s.xdotool("windowactivate", "--sync", box, check=False)
        s.key("Return")
        wait_until_gone(s, "^upcbars$", "the message box to close on Return")
        if s.program.poll() is not None:
            raise TestFailure(f"the program ended with {s.program.returncode} after the failed save")
    finally:
        os.chmod(folder, 0o755)


def save_refused(s, program, path, what, then=None):
    """Draw, then save to path through the dialog: a message box says no, and the program goes on, a click
    draws after it, and closing the window ends the program with 0. A dialog or a save that blocks on the
    file times out waiting for the dialog to close or for the box."""
    background = start(s, program)
    s.click_centre(BUTTON_DRAW)
    wait_for_drawing(s, INITIAL_DRAWING, background, "\"Generisi\" to draw the initial pattern")
    save_through_dialog(s, program, path, then)
    box = wait_for_window(s, "^upcbars$", f"a message box about the save to {what}")
    s.save(settled_screenshot(s), "save_refused")
    s.xdotool("windowactivate", "--sync", box, check=False)
    s.key("Return")
    wait_until_gone(s, "^upcbars$", "the message box to close on Return")
    s.click_centre(BUTTON_UPC)
    s.click_centre(BUTTON_DRAW)
    wait_for_drawing(s, drawing(ENCODED_INITIAL_DIGITS, 0), background,
                     f"\"UPC u trake\" and \"Generisi\" to draw the digits after the save to {what}")
    close_and_expect_exit(s, f"after the save to {what}")


def kmsg_readable():
    """Whether /proc/kmsg opens for this user (root with CAP_SYSLOG), and so for the program it starts. Opening
    reads nothing of it."""
    try:
        os.close(os.open("/proc/kmsg", os.O_RDONLY | os.O_NONBLOCK))
        return True
    except OSError:
        return False


# Files a Windows file system does not have; under Wine they are the Linux ones, through drive Z:, met by Wine's
# own save dialog.
LINUX_SPECIAL_FILES = "/proc and named pipes, which Windows file systems do not have"


@case(ends_program=True, not_on_windows=LINUX_SPECIAL_FILES)
def picture_save_to_proc(s, program):
    """A name in /proc: the dialog lists /proc as the name is typed, /proc/kmsg among its entries, whose read
    waits for the kernel's next message; and the dialog adds .png, a file /proc cannot hold."""
    # Without /proc/kmsg the dialog still lists /proc and looks at another of its files.
    path = "/proc/kmsg" if kmsg_readable() else "/proc/version"
    save_refused(s, program, path, path)


@case(ends_program=True, not_on_windows=LINUX_SPECIAL_FILES)
def picture_save_to_pipe(s, program):
    """A named pipe under the name: the dialog asks before replacing it, "y" answers yes, and the save refuses
    it, the pipe left a pipe."""
    # Not among the artifacts: whatever later reads that folder could wait on the pipe.
    with tempfile.TemporaryDirectory(prefix="upcbars-e2e-pipe-") as folder:
        pipe = os.path.join(folder, "bars.png")
        os.mkfifo(pipe)
        save_refused(s, program, pipe, "a named pipe", then=["y"])
        entries = sorted(os.listdir(folder))
        still_a_pipe = "bars.png" in entries and stat.S_ISFIFO(os.lstat(pipe).st_mode)
        if entries != ["bars.png"] or not still_a_pipe:
            raise TestFailure(f"after the refused save the folder holds {entries}"
                              + ("" if still_a_pipe else ", and bars.png is no named pipe"))


@case
def picture_menu(s, program):
    """The menu's items are disabled until something is drawn; the Menu key and Shift+F10 open it too."""
    start(s, program)
    open_menu(s)
    s.key("s")
    deadline = time.monotonic() + 1.0
    while time.monotonic() < deadline:
        if visible_windows(s, SAVE_DIALOG):
            raise TestFailure("\"Save picture as…\" opened the dialog before anything was drawn")
        time.sleep(0.05)
    s.key("Escape")

    s.click_centre(BUTTON_DRAW)   # draws, and leaves the focus on the button
    for keys in (["Menu"], ["shift+F10"]):
        choose_save(s, lambda: with_menu(s, lambda: s.key(*keys)))
        s.key("Escape")
        wait_until_gone(s, SAVE_DIALOG, f"the save dialog opened through {keys[0]} to close on Escape")
