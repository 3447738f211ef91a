#!/usr/bin/env python3
"""Draws MAINICON.png and MAINICON.xpm, the program's 32x32 icon in 16 colours: a
barcode label. The PNG goes into the desktop's icon theme; the window carries the
XPM, which Qt reads with no image library or plugin.

The picture is the one of packaging/io.github.upcbars.Upcbars.svg, pixel for pixel:
a white label with a navy border and nine black bars, the outer pairs (the guards)
longer than the rest. Run it from anywhere; it writes next to itself.
"""

import os
import struct
import zlib

SIZE = 32
# Index 0 is transparent; the palette has 16 entries as the icon format allows.
PALETTE = [(0, 0, 0), (0x00, 0x00, 0x80), (0xFF, 0xFF, 0xFF), (0x00, 0x00, 0x00)] + [(0, 0, 0)] * 12
CLEAR, NAVY, WHITE, BLACK = range(4)

# (left, top, width, height) in pixels, painted in order.
LABEL_BORDER = (0, 2, 32, 28)
LABEL_INSIDE = (2, 4, 28, 24)
GUARD_TOP, GUARD_HEIGHT, BAR_HEIGHT = 7, 18, 15
BARS = [(5, 1, GUARD_HEIGHT), (7, 1, GUARD_HEIGHT), (9, 2, BAR_HEIGHT), (12, 1, BAR_HEIGHT),
        (14, 3, BAR_HEIGHT), (18, 1, BAR_HEIGHT), (20, 2, BAR_HEIGHT), (24, 1, GUARD_HEIGHT),
        (26, 1, GUARD_HEIGHT)]


def picture():
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]

    def fill(rect, colour):
        left, top, width, height = rect
        for y in range(top, top + height):
            for x in range(left, left + width):
                pixels[y][x] = colour

    fill(LABEL_BORDER, NAVY)
    fill(LABEL_INSIDE, WHITE)
    for left, width, height in BARS:
        fill((left, GUARD_TOP, width, height), BLACK)
    return pixels


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(pixels):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0)   # 4-bit palette
    rows = b""
    for row in pixels:
        packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
        rows += b"\x00" + packed
    palette = b"".join(bytes(colour) for colour in PALETTE)
    alpha = bytes([0] + [255] * (len(PALETTE) - 1))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"tRNS", alpha) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


# One character per palette index in the XPM; ' ' for the transparent one.
XPM_KEYS = " .XoO+@#$%&*=-;:"


def xpm(pixels):
    used = sorted({index for row in pixels for index in row})
    colours = [f'"{XPM_KEYS[i]} c ' + ("None" if i == CLEAR else "#%02X%02X%02X" % PALETTE[i]) + '",'
               for i in used]
    rows = ['"' + "".join(XPM_KEYS[i] for i in row) + '",' for row in pixels]
    rows[-1] = rows[-1].rstrip(",")
    return "\n".join(["/* XPM */", "static const char *MAINICON[] = {", f'"{SIZE} {SIZE} {len(used)} 1",',
                      *colours, *rows, "};", ""])


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "MAINICON.png"), "wb") as f:
        f.write(png(picture()))
    with open(os.path.join(here, "MAINICON.xpm"), "w") as f:
        f.write(xpm(picture()))
