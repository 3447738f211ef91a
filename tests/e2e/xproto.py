"""A minimal X11 protocol client over the server's local socket.

It does only what the end-to-end tests need and no tool on the machine offers
without a window manager: read back screen pixels exactly (GetImage) and ask a
window to close the way a window manager would (a WM_DELETE_WINDOW client
message), so the program goes through its normal shutdown. With a window
manager it also reads what the manager reports: the window tree, geometry and
properties such as _NET_FRAME_EXTENTS, as plain numbers rather than tool output.
"""

import socket
import struct

_ZPIXMAP = 2
_OP_CREATE_WINDOW = 1
_OP_DESTROY_WINDOW = 4
_OP_MAP_WINDOW = 8
_OP_GET_GEOMETRY = 14
_OP_QUERY_TREE = 15
_OP_INTERN_ATOM = 16
_OP_GET_PROPERTY = 20
_OP_SEND_EVENT = 25
_OP_GET_INPUT_FOCUS = 43
_OP_GET_IMAGE = 73
_CLIENT_MESSAGE = 33


class XError(Exception):
    pass


def _pad4(n):
    return (4 - n % 4) % 4


class Image:
    """Pixels of a screen rectangle as packed RGB, addressed relative to its origin."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def row_bytes(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        base = y * self.width * 3
        return self.rgb[base + x0 * 3:base + x1 * 3]

    def region_bytes(self, x0, y0, x1, y1):
        return b"".join(self.row_bytes(y, x0, x1) for y in range(y0, y1))

    def runs(self, y, x0=0, x1=None):
        """Row y between x0 and x1 as [(begin, end, (r, g, b)), ...], end exclusive."""
        x1 = self.width if x1 is None else x1
        row = self.row_bytes(y, x0, x1)
        runs = []
        for i in range(0, len(row), 3):
            colour = tuple(row[i:i + 3])
            x = x0 + i // 3
            if runs and runs[-1][2] == colour:
                runs[-1][1] = x + 1
            else:
                runs.append([x, x + 1, colour])
        return [tuple(r) for r in runs]

    def crop(self, x0, y0, x1, y1):
        return Image(x1 - x0, y1 - y0, self.region_bytes(x0, y0, x1, y1))


class Connection:
    def __init__(self, display_number, timeout=10.0):
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._sock.settimeout(timeout)
        self._sock.connect(f"/tmp/.X11-unix/X{display_number}")
        self._setup()

    def close(self):
        self._sock.close()

    def _recv(self, n):
        chunks = []
        while n:
            chunk = self._sock.recv(min(n, 1 << 20))
            if not chunk:
                raise XError("X server closed the connection")
            chunks.append(chunk)
            n -= len(chunk)
        return b"".join(chunks)

    def _setup(self):
        # Little-endian, protocol 11.0, no authorisation: the tests' own Xvfb has none.
        self._sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        head = self._recv(8)
        status, extra = head[0], struct.unpack_from("<H", head, 6)[0]
        data = self._recv(extra * 4)
        if status != 1:
            raise XError(f"X connection refused (status {status})")
        self._id_base, self._id_mask = struct.unpack_from("<II", data, 4)
        self._next_id = 1
        vendor_len, = struct.unpack_from("<H", data, 16)
        screens, formats, self.image_byte_order = data[20], data[21], data[22]
        offset = 32 + vendor_len + _pad4(vendor_len)
        self._formats = {}
        for _ in range(formats):
            depth, bpp, pad = struct.unpack_from("<BBB", data, offset)
            self._formats[depth] = (bpp, pad)
            offset += 8
        if screens < 1:
            raise XError("X server has no screen")
        (self.root, _cmap, _white, _black, _masks, self.screen_width, self.screen_height,
         _wmm, _hmm, _minmaps, _maxmaps, root_visual, _bs, _su, self.root_depth,
         depths) = struct.unpack_from("<IIIIIHHHHHHIBBBB", data, offset)
        offset += 40
        self._masks = None
        for _ in range(depths):
            _depth, visuals = struct.unpack_from("<BxH", data, offset)
            offset += 8
            for _ in range(visuals):
                vid, _cls, _bits, _entries, red, green, blue = struct.unpack_from("<IBBHIII", data, offset)
                if vid == root_visual:
                    self._masks = (red, green, blue)
                offset += 24
        if self._masks is None:
            raise XError("root visual not found in the server's setup")
        self._last_seq = 0

    def _request(self, payload, reply):
        self._sock.sendall(payload)
        self._last_seq = (self._last_seq + 1) & 0xFFFF
        if not reply:
            return None
        while True:
            head = self._recv(32)
            kind, = struct.unpack_from("<B", head)
            if kind == 0:
                raise XError(f"X error {head[1]} on request {head[10]} (resource 0x{struct.unpack_from('<I', head, 4)[0]:x})")
            if kind == 1:
                length, = struct.unpack_from("<I", head, 4)
                return head + self._recv(length * 4)
            # An event nobody asked for: skip it.

    def intern_atom(self, name):
        raw = name.encode()
        payload = struct.pack("<BBHHxx", _OP_INTERN_ATOM, 0, 2 + (len(raw) + _pad4(len(raw))) // 4, len(raw))
        reply = self._request(payload + raw + b"\0" * _pad4(len(raw)), True)
        return struct.unpack_from("<I", reply, 8)[0]

    def get_geometry(self, window):
        """(x, y, width, height, border width) of window, relative to its parent."""
        reply = self._request(struct.pack("<BxHI", _OP_GET_GEOMETRY, 2, window), True)
        return struct.unpack_from("<hhHHH", reply, 12)

    def query_tree(self, window):
        """(parent, children) of window; parent 0 for the root."""
        reply = self._request(struct.pack("<BxHI", _OP_QUERY_TREE, 2, window), True)
        _root, parent, count = struct.unpack_from("<IIH", reply, 8)
        return parent, list(struct.unpack_from(f"<{count}I", reply, 32))

    def get_cardinals(self, window, name):
        """A 32-bit property of window as a list of numbers; None when it is not set."""
        payload = struct.pack("<BBHIIIII", _OP_GET_PROPERTY, 0, 6, window, self.intern_atom(name), 0, 0, 1024)
        reply = self._request(payload, True)
        fmt, = struct.unpack_from("<B", reply, 1)
        kind, _after, count = struct.unpack_from("<III", reply, 8)
        if kind == 0:
            return None
        if fmt != 32:
            raise XError(f"property {name} has format {fmt}, expected 32")
        return list(struct.unpack_from(f"<{count}I", reply, 32))

    def sync(self):
        """Round trip: every request sent before has been processed by the server."""
        self._request(struct.pack("<BxH", _OP_GET_INPUT_FOCUS, 1), True)

    def cover(self, x, y, width, height, pixel=0xFF0000):
        """Map a plain window of one colour over the screen rectangle, above everything and out of any
        window manager's hands, as another program's window or a menu would lie over the program's."""
        window = self._id_base | (self._next_id & self._id_mask)
        self._next_id += 1
        back_pixel, override_redirect = 0x2, 0x200
        self._request(struct.pack("<BBHIIhhHHHHIIII", _OP_CREATE_WINDOW, 0, 10, window, self.root, x, y, width,
                                  height, 0, 1, 0, back_pixel | override_redirect, pixel, 1), False)
        self._request(struct.pack("<BxHI", _OP_MAP_WINDOW, 2, window), False)
        self.sync()
        return window

    def destroy_window(self, window):
        self._request(struct.pack("<BxHI", _OP_DESTROY_WINDOW, 2, window), False)
        self.sync()

    def send_delete_window(self, window):
        protocols = self.intern_atom("WM_PROTOCOLS")
        delete = self.intern_atom("WM_DELETE_WINDOW")
        event = struct.pack("<BBHII5I", _CLIENT_MESSAGE, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        self._request(struct.pack("<BBHII", _OP_SEND_EVENT, 0, 11, window, 0) + event, False)
        self.sync()

    def get_image(self, x, y, width, height):
        """Screen pixels of the root window rectangle, as seen by the user."""
        payload = struct.pack("<BBHIhhHHI", _OP_GET_IMAGE, _ZPIXMAP, 5, self.root, x, y, width, height, 0xFFFFFFFF)
        reply = self._request(payload, True)
        depth = reply[1]
        bpp, pad = self._formats[depth]
        if bpp != 32 or self.image_byte_order != 0:
            raise XError(f"unsupported screen format: {bpp} bits per pixel, byte order {self.image_byte_order}")
        stride = ((width * bpp + pad - 1) // pad) * pad // 8
        data = memoryview(reply)[32:32 + stride * height]
        red, green, blue = self._masks
        if (red, green, blue) != (0xFF0000, 0x00FF00, 0x0000FF):
            raise XError(f"unsupported visual masks {red:x} {green:x} {blue:x}")
        rgb = bytearray(width * height * 3)
        for row in range(height):
            line = data[row * stride:row * stride + width * 4]
            out = row * width * 3
            # Little-endian 0x00RRGGBB pixels: bytes B, G, R, pad.
            rgb[out:out + width * 3:3] = line[2::4]
            rgb[out + 1:out + width * 3:3] = line[1::4]
            rgb[out + 2:out + width * 3:3] = line[0::4]
        return Image(width, height, rgb)
