#!/usr/bin/env python3
"""A small HTTP server for the download tests, on 127.0.0.1 only.

Serves the files of the folder given as the first argument, prints "PORT n"
when it listens and "GET path" for every request it receives. A path under
/hang/ is answered only after 30 seconds, to test time limits. Under /huge/
any path answers a rates answer of 100 MB, with no length given; under /cut/ the file of the rest of the path is announced at twice
its length and the connection closes after its bytes.
"""
import http.server
import sys
import time

ROOT = sys.argv[1]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=ROOT, **kwargs)

    def do_GET(self):
        print("GET " + self.path, flush=True)
        if self.path.startswith("/hang/"):
            time.sleep(30)
        if self.path.startswith("/huge/"):
            self.send_huge()
            return
        if self.path.startswith("/cut/"):
            self.send_cut()
            return
        super().do_GET()

    def send_huge(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.end_headers()
        self.wfile.write(b'{"usd": {"eur": 0.9, "pad": "')
        chunk = b"x" * (1024 * 1024)
        try:
            for _ in range(100):
                self.wfile.write(chunk)
            self.wfile.write(b'"}}')
        except OSError:
            pass  # the client gave up
        self.close_connection = True

    def send_cut(self):
        path = self.translate_path(self.path[len("/cut"):])
        try:
            with open(path, "rb") as f:
                body = f.read()
        except OSError:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(2 * len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
