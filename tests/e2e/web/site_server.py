#!/usr/bin/python3
"""A plain static server for the site on 127.0.0.1, as a static host serves it.

    site_server.py DIR [--prefix sub/folder] [--port N]    prints the address, serves until killed

Files are sent compressed (Content-Encoding: gzip) to a browser that accepts it: a
precompressed sibling (index.html.gz) where the site has one, otherwise compressed on the
fly and kept. Each has an ETag, and a request that names it gets 304 Not Modified. The
site may be mounted under a prefix, as on a host where it is one folder among others
(/sub/folder/...); anything outside it is 404. Bytes sent are counted per
path, so a measurement can tell what a page load cost over the wire. In a program it is
SiteServer(root, prefix).start() ... .stop(); a stopped server refuses connections, which
is what "offline" looks like to the page.
"""

import argparse
import email.utils
import gzip
import http.server
import mimetypes
import os
import posixpath
import sys
import threading
import urllib.parse

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".mjs": "text/javascript",
         ".html": "text/html; charset=utf-8", ".css": "text/css", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml",
         ".ico": "image/x-icon", ".txt": "text/plain; charset=utf-8"}
# Already compressed: gzip would only add bytes.
STORED = {".png", ".ico", ".zip", ".gz", ".jpg", ".woff2"}


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "upcbars-site"
    # TCP_NODELAY, as static hosts set it: the headers and the body are two
    # writes, and with Nagle's algorithm the body's last segment waited for the
    # acknowledgement of the headers, which the browser delays by 40 ms.
    disable_nagle_algorithm = True

    def log_message(self, format, *args):
        self.server.site.write_log("%s %s\n" % (self.log_date_time_string(), format % args))

    def do_HEAD(self):
        self._serve(head=True)

    def do_GET(self):
        self._serve(head=False)

    def _serve(self, head):
        site = self.server.site
        path = urllib.parse.urlsplit(self.path).path
        path = posixpath.normpath(urllib.parse.unquote(path))
        if self.path.split("?")[0].endswith("/") and not path.endswith("/"):
            path += "/"
        if not (path + "/").startswith(site.prefix) and path != site.prefix.rstrip("/"):
            return self._error(404, "outside the site")
        if path == site.prefix.rstrip("/"):
            # A folder asked for without its slash: relative URLs inside it need the slash.
            self.send_response(301)
            self.send_header("Location", site.prefix)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        relative = path[len(site.prefix):]
        if relative == "" or relative.endswith("/"):
            relative += "index.html"
        if any(part in ("..", "") for part in relative.split("/")):
            return self._error(404, "no such file")
        file = os.path.join(site.root, *relative.split("/"))
        if os.path.isdir(file):
            self.send_response(301)
            self.send_header("Location", path + "/")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if not os.path.isfile(file):
            return self._error(404, "no such file")
        status = os.stat(file)
        # What a static host tells and checks, so that a browser revalidating a file it holds (a
        # service worker filling its cache after the page loaded) gets 304 rather than the body again.
        tag = '"%x-%x"' % (status.st_mtime_ns, status.st_size)
        modified = email.utils.formatdate(status.st_mtime, usegmt=True)
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        suffix = os.path.splitext(file)[1].lower()
        kind = TYPES.get(suffix) or mimetypes.guess_type(file)[0] or "application/octet-stream"
        gzip_ok = "gzip" in self.headers.get("Accept-Encoding", "") and suffix not in STORED
        body = site.compressed(file) if gzip_ok else site.plain(file)
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        if gzip_ok:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")   # a host's usual default: revalidate, then reuse
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        self.end_headers()
        if not head:
            self.wfile.write(body)
        site.count(path, len(body))

    def _error(self, status, why):
        body = why.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser closing a connection it keeps alive, or leaving mid-transfer: nothing to report.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


class SiteServer:
    def __init__(self, root, prefix="/", port=0, log=None):
        self.root = os.path.abspath(root)
        if not os.path.isdir(self.root):
            raise FileNotFoundError(f"no site folder {self.root}")
        prefix = "/" + prefix.strip("/")
        self.prefix = prefix if prefix == "/" else prefix + "/"
        self.port = port
        self.log = log
        self._lock = threading.Lock()
        self._gzipped = {}
        self.sent = {}           # path -> bytes of bodies sent
        self._server = None
        self._thread = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self._server.server_address[1]}{self.prefix}"

    @property
    def origin(self):
        return f"http://127.0.0.1:{self._server.server_address[1]}"

    def start(self):
        self._server = _Server(("127.0.0.1", self.port), _Handler)
        self._server.site = self
        self._thread = threading.Thread(target=self._server.serve_forever, name="site-server", daemon=True)
        self._thread.start()
        return self

    def stop(self):
        if self._server is not None:
            self._server.shutdown()
            self._server.server_close()
            self._thread.join(timeout=10)
            self._server = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def plain(self, file):
        with open(file, "rb") as f:
            return f.read()

    def compressed(self, file):
        sibling = file + ".gz"
        if os.path.isfile(sibling) and os.path.getmtime(sibling) >= os.path.getmtime(file):
            return self.plain(sibling)
        stamp = os.path.getmtime(file)
        with self._lock:
            kept = self._gzipped.get(file)
            if kept and kept[0] == stamp:
                return kept[1]
        body = gzip.compress(self.plain(file), compresslevel=9, mtime=0)
        with self._lock:
            self._gzipped[file] = (stamp, body)
        return body

    def write_log(self, line):
        with self._lock:
            if self.log is not None and not self.log.closed:
                self.log.write(line.encode())

    def close_log(self):
        with self._lock:
            if self.log is not None:
                self.log.close()

    def count(self, path, size):
        with self._lock:
            self.sent[path] = self.sent.get(path, 0) + size

    def take_counts(self):
        """Bytes sent per path since the last call."""
        with self._lock:
            sent, self.sent = self.sent, {}
        return sent


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("root", help="the site's folder")
    parser.add_argument("--prefix", default="/", help="the folder of the host the site is served under")
    parser.add_argument("--port", type=int, default=0, help="0 (the default) takes a free port")
    args = parser.parse_args()
    server = SiteServer(args.root, args.prefix, args.port).start()
    print(server.url, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
