#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A loopback HTTP server for the guide source tests: serves the guides of a folder with an ETag and a
# date and answers 304 when they match. A file NAME.mode beside a guide makes its address misbehave:
# "cut" (half the body, then the connection closed) or "huge" (a length past any guide's). Prints its
# port, then serves until its standard input closes. Each request is logged to stderr. A file NAME.auth
# holding "user:password" makes the address answer 401 to a request without them (Basic).
import base64
import email.utils
import hashlib
import http.server
import os
import sys
import threading

folder = sys.argv[1]
MODIFIED = email.utils.formatdate(1700000000, usegmt=True)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))

    def do_GET(self):
        name = self.path.lstrip("/")
        mode = ""
        if "/" not in name and os.path.isfile(os.path.join(folder, name + ".mode")):
            with open(os.path.join(folder, name + ".mode")) as f:
                mode = f.read().strip()
        auth = os.path.join(folder, name + ".auth")
        if "/" not in name and os.path.isfile(auth):
            with open(auth, "rb") as f:
                wanted = b"Basic " + base64.b64encode(f.read().strip())
            if self.headers.get("Authorization", "").encode() != wanted:
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="guide"')
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
        if mode == "cut":
            # Says a length, sends half of it and closes.
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b'<?xml version="1.0"?><tv><channel id="a">')
            self.wfile.flush()
            self.close_connection = True
            return
        if mode == "huge":
            # Says a length past any guide's; nothing need follow.
            self.send_response(200)
            self.send_header("Content-Length", str(600 << 20))
            self.end_headers()
            self.close_connection = True
            return
        path = os.path.join(folder, name)
        if "/" in name or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        etag = '"%s"' % hashlib.sha1(body).hexdigest()[:16]
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/xml")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", MODIFIED)
        self.end_headers()
        self.wfile.write(body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
server.shutdown()
