"""PNG files read into the harness's images (xproto.Image: packed RGB) with nothing but zlib:
the screenshots Chromium gives, the pictures the page copies and downloads.

8-bit greyscale, RGB, palette, grey with alpha and RGBA, not interlaced: what browsers and
the program write. An alpha channel is kept apart (alpha) so a case can tell an opaque
picture from one over a transparent background."""

import struct
import zlib

from xproto import Image

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class PngError(ValueError):
    pass


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, width, height, stride_pixel):
    stride = width * stride_pixel
    out = bytearray(height * stride)
    previous = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if len(line) != stride:
            raise PngError("image data ends early")
        if kind == 1:
            for i in range(stride_pixel, stride):
                line[i] = (line[i] + line[i - stride_pixel]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - stride_pixel] if i >= stride_pixel else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - stride_pixel] if i >= stride_pixel else 0
                up_left = previous[i - stride_pixel] if i >= stride_pixel else 0
                line[i] = (line[i] + _paeth(left, previous[i], up_left)) & 0xFF
        elif kind != 0:
            raise PngError(f"unknown filter {kind} in row {y}")
        out[y * stride:(y + 1) * stride] = line
        previous = line
    return out


def read_png(data):
    """(Image, alpha) of PNG bytes; alpha is None without an alpha channel, else one byte a pixel."""
    if not data.startswith(SIGNATURE):
        raise PngError("not a PNG file")
    pos, header, palette, chunks = len(SIGNATURE), None, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise PngError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace:
        raise PngError(f"unsupported PNG: depth {depth}, colour type {colour}, interlace {interlace}")
    n = CHANNELS[colour]
    pixels = _unfilter(zlib.decompress(b"".join(chunks)), width, height, n)
    alpha = None
    if colour == 2:
        rgb = bytes(pixels)
    elif colour == 6:
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[0::4], pixels[1::4], pixels[2::4]
        alpha = bytes(pixels[3::4])
    elif colour == 0:
        rgb = bytes(v for v in pixels for _ in range(3))
    elif colour == 4:
        grey = pixels[0::2]
        rgb = bytes(v for v in grey for _ in range(3))
        alpha = bytes(pixels[1::2])
    else:
        if palette is None:
            raise PngError("palette image without PLTE")
        rgb = b"".join(palette[3 * i:3 * i + 3] for i in pixels)
    return Image(width, height, bytes(rgb)), alpha
