#!/usr/bin/env python3
"""The loopback HTTP server of the Windows HTTP tests: prints its base URL on the first line of
standard output, then serves until it is killed."""
import gzip
import http.server
import socketserver
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path
        if path == "/plain":
            self.send(200, b"plain body")
        elif path.startswith("/status/"):
            self.send(int(path[8:]), b"error page")
        elif path.startswith("/redirect/"):
            n = int(path[10:])
            if n == 0:
                self.send(200, b"arrived")
            else:
                self.send(302, b"", [("Location", f"/redirect/{n - 1}")])
        elif path == "/to-ftp":
            self.send(302, b"", [("Location", "ftp://127.0.0.1/file")])
        elif path == "/etag":
            if self.headers.get("If-None-Match") == '"v1"':
                self.send_response(304)
                self.send_header("ETag", '"v1"')
                self.end_headers()
            else:
                self.send(200, b"tagged body", [("ETag", '"v1"')])
        elif path.startswith("/bytes/"):
            self.send(200, b"b" * int(path[7:]))
        elif path.startswith("/gzip/"):
            body = b"z" * int(path[6:])
            if "gzip" in (self.headers.get("Accept-Encoding") or ""):
                self.send(200, gzip.compress(body), [("Content-Encoding", "gzip")])
            else:
                self.send(200, body)
        elif path == "/hang":
            time.sleep(10)
            self.send(200, b"too late")
        elif path == "/drip":
            self.send_response(200)
            self.send_header("Content-Length", "20")
            self.end_headers()
            try:
                for _ in range(20):
                    self.wfile.write(b"d")
                    self.wfile.flush()
                    time.sleep(0.5)
            except OSError:
                pass
        else:
            self.send(404, b"no such path")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        echo = (f"{self.command} {self.path} {self.request_version}\n"
                f"content-type: {self.headers.get('Content-Type')}\n"
                f"content-length: {length}\n").encode() + body
        self.send(200, echo)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up on a slow answer (the timeout tests) is expected, not news.
        pass


server = Server(("127.0.0.1", 0), Handler)
print(f"http://127.0.0.1:{server.server_address[1]}", flush=True)
server.serve_forever()
