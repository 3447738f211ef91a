#!/usr/bin/env python3
"""Draws MAINICON.png and MAINICON.xpm, the program's 32x32 icon in 16 colours: a
barcode label. The PNG goes into the desktop's icon theme; the window carries the
XPM, which Qt reads with no image library or plugin.

The picture is the one of packaging/linux/io.github.upcbars.Upcbars.svg, pixel for pixel:
a white label with a navy border and nine black bars, the outer pairs (the guards)
longer than the rest. Run it from anywhere; it writes next to itself.

It also draws MAINICON.ico, the Windows program's icon resource, in the sizes
Windows asks for: 16, 24, 32, 48, 64, 128 and 256 pixels, and the 32-pixel one
again in the 16 colours of the palette, as the program's icon is laid out. At 16
and 24 pixels nine bars with a gap between each do not fit, so those sizes have a
label of their own with fewer, thinner bars; every larger size is one of the three
drawn at a whole multiple (48 is the 24 doubled, 64 to 256 the 32), so that every
edge stays on a pixel boundary. The sizes a window asks for at a scale factor of 1
or 2 (16 to 64 pixels) are bitmaps, which the system shows without an image
decoder; 128 and 256 pixels are stored as PNG, a fraction of the size, as the
whole resource is read into the program's memory.

For the browser it draws MAINICON-192.png and MAINICON-512.png, the sizes a web app
manifest names: the 32-pixel label 6 and 16 times over.
"""

import os
import struct
import zlib

SIZE = 32
# Index 0 is transparent; the palette has 16 entries as the icon format allows.
PALETTE = [(0, 0, 0), (0x00, 0x00, 0x80), (0xFF, 0xFF, 0xFF), (0x00, 0x00, 0x00)] + [(0, 0, 0)] * 12
CLEAR, NAVY, WHITE, BLACK = range(4)

# Each label: its size, then (left, top, width, height) of the border and of the
# white inside, the top of the bars, the guards' and the other bars' height, and
# each bar as (left, width, height), all in pixels, painted in that order.
LABEL_32 = dict(size=32, border=(0, 2, 32, 28), inside=(2, 4, 28, 24), top=7,
                bars=[(5, 1, 18), (7, 1, 18), (9, 2, 15), (12, 1, 15), (14, 3, 15), (18, 1, 15), (20, 2, 15),
                      (24, 1, 18), (26, 1, 18)])
LABEL_24 = dict(size=24, border=(0, 2, 24, 20), inside=(1, 3, 22, 18), top=5,
                bars=[(3, 1, 14), (5, 1, 14), (7, 1, 11), (9, 1, 11), (11, 2, 11), (14, 1, 11), (16, 1, 11),
                      (18, 1, 14), (20, 1, 14)])
LABEL_16 = dict(size=16, border=(0, 1, 16, 14), inside=(1, 2, 14, 12), top=4,
                bars=[(3, 1, 9), (5, 1, 9), (7, 2, 7), (10, 1, 9), (12, 1, 9)])
# The web app's icons: their size and how many times over the 32-pixel label is drawn.
WEB_ICON_SIZES = [(192, 6), (512, 16)]
# The icon's sizes: the label each is drawn from, and how many times over.
ICON_SIZES = [(16, LABEL_16, 1), (24, LABEL_24, 1), (32, LABEL_32, 1), (48, LABEL_24, 2), (64, LABEL_32, 2),
              (128, LABEL_32, 4), (256, LABEL_32, 8)]
# From this size up an image is stored as PNG.
PNG_FROM = 128


def picture(label=LABEL_32, times=1):
    size = label["size"] * times
    pixels = [[CLEAR] * size for _ in range(size)]

    def fill(rect, colour):
        left, top, width, height = (value * times for value in rect)
        for y in range(top, top + height):
            for x in range(left, left + width):
                pixels[y][x] = colour

    fill(label["border"], NAVY)
    fill(label["inside"], WHITE)
    for left, width, height in label["bars"]:
        fill((left, label["top"], width, height), BLACK)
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


def rgba_png(pixels):
    """A picture as a PNG of 8-bit red, green, blue and alpha, as icons hold their largest size."""
    size = len(pixels)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    rows = b"".join(b"\x00" + b"".join(bytes(PALETTE[i]) + (b"\x00" if i == CLEAR else b"\xff") for i in row)
                    for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def icon_bitmap(pixels):
    """A picture as an icon's bitmap: a BITMAPINFOHEADER of twice the height, 32-bit
    blue, green, red and alpha rows from the bottom up, then the 1-bit mask (1 where
    transparent), its rows padded to 32 bits."""
    size = len(pixels)
    mask_row = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, size * size * 4 + mask_row * size, 0, 0, 0, 0)
    colours = b"".join(bytes(reversed(PALETTE[i])) + (b"\x00" if i == CLEAR else b"\xff")
                       for row in reversed(pixels) for i in row)
    mask = b""
    for row in reversed(pixels):
        bits = 0
        for x, i in enumerate(row):
            if i == CLEAR:
                bits |= 1 << (mask_row * 8 - 1 - x)
        mask += bits.to_bytes(mask_row, "big")
    return header + colours + mask


def icon_bitmap_16_colours(pixels):
    """A picture as an icon's 4-bit bitmap: a BITMAPINFOHEADER of twice the height,
    the 16 colours of the palette, rows of palette indices from the bottom up (two
    a byte, padded to 32 bits), then the 1-bit mask (1 where transparent)."""
    size = len(pixels)
    row_bytes = (size * 4 + 31) // 32 * 4
    mask_row = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, (row_bytes + mask_row) * size, 0, 0,
                         len(PALETTE), 0)
    palette = b"".join(bytes(reversed(colour)) + b"\x00" for colour in PALETTE)
    indices = b""
    mask = b""
    for row in reversed(pixels):
        packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2))
        indices += packed + b"\x00" * (row_bytes - len(packed))
        bits = 0
        for x, i in enumerate(row):
            if i == CLEAR:
                bits |= 1 << (mask_row * 8 - 1 - x)
        mask += bits.to_bytes(mask_row, "big")
    return header + palette + indices + mask


def ico():
    """Every size of ICON_SIZES in one .ico, the large ones as PNG, and the 32-pixel
    label in 16 colours: (size, colours, bits per pixel, image) a directory entry."""
    images = []
    for size, label, times in ICON_SIZES:
        pixels = picture(label, times)
        images.append((size, 0, 32, rgba_png(pixels) if size >= PNG_FROM else icon_bitmap(pixels)))
        if size == SIZE:
            images.append((size, len(PALETTE), 4, icon_bitmap_16_colours(pixels)))
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = len(data) + 16 * len(images)
    for size, colours, bits, image in images:
        data += struct.pack("<BBBBHHII", size % 256, size % 256, colours % 256, 0, 1, bits, len(image), offset)
        offset += len(image)
    return data + b"".join(image for *_, image in images)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "MAINICON.png"), "wb") as f:
        f.write(png(picture()))
    with open(os.path.join(here, "MAINICON.xpm"), "w") as f:
        f.write(xpm(picture()))
    with open(os.path.join(here, "MAINICON.ico"), "wb") as f:
        f.write(ico())
    for size, times in WEB_ICON_SIZES:
        with open(os.path.join(here, f"MAINICON-{size}.png"), "wb") as f:
            f.write(rgba_png(picture(LABEL_32, times)))
