#!/usr/bin/env python3
"""A small HTTP server for the download tests, on 127.0.0.1 only.

Serves the files of the folder given as the first argument, prints "PORT n"
when it listens and "GET path" for every request it receives. Some paths
answer the way a hostile or broken server would:

  /hang/...     the file, but only after 30 seconds
  /huge/...     a rates answer of 100 MB, with no length given
  /endless/...  bytes without end and with no length given, as fast as they go
  /trickle/...  a byte every half second without end
  /big/...      announces 100 MB and sends them
  /cut/PATH     the file PATH announced at twice its length, cut after its bytes
  /to-here/PATH       redirects to /PATH on this server (a relative Location)
  /to-localhost/PATH  redirects to http://localhost:<port>/PATH: the same
                      server under another host name, as another host
  /loop/PATH          redirects to itself without end

The server stops by itself when its standard input closes (the test that
started it has ended, however it ended) or after ten minutes.
"""
import http.server
import os
import sys
import threading
import time

ROOT = sys.argv[1]
LIFETIME = 600


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=ROOT, **kwargs)

    def do_GET(self):
        print("GET " + self.path, flush=True)
        if self.path.startswith("/hang/"):
            time.sleep(30)
        for prefix, target in (("/to-here/", "/"),
                               ("/to-localhost/",
                                "http://localhost:%d/" % self.server.server_address[1]),
                               ("/loop/", "/loop/")):
            if self.path.startswith(prefix):
                self.send_response(302)
                self.send_header("Location", target + self.path[len(prefix):])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
        for prefix, answer in (("/huge/", self.send_huge), ("/endless/", self.send_endless),
                               ("/trickle/", self.send_trickle), ("/big/", self.send_big),
                               ("/cut/", self.send_cut)):
            if self.path.startswith(prefix):
                answer()
                return
        super().do_GET()

    def send_stream(self, first, chunk, count, pause=0.0, length=None):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        try:
            self.wfile.write(first)
            sent = 0
            while count is None or sent < count:
                self.wfile.write(chunk)
                self.wfile.flush()
                sent += 1
                if pause:
                    time.sleep(pause)
        except OSError:
            pass  # the client gave up
        self.close_connection = True

    def send_huge(self):
        self.send_stream(b'{"usd": {"eur": 0.9, "pad": "', b"x" * (1024 * 1024), 100)

    def send_endless(self):
        self.send_stream(b"", b"x = 1\n" * 10000, None)

    def send_trickle(self):
        self.send_stream(b"", b"x", None, pause=0.5)

    def send_big(self):
        self.send_stream(b"", b"x" * (1024 * 1024), 100, length=100 * 1024 * 1024)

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


def stop_when_orphaned():
    sys.stdin.buffer.read()
    os._exit(0)


def stop_after_lifetime():
    time.sleep(LIFETIME)
    os._exit(0)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
threading.Thread(target=stop_when_orphaned, daemon=True).start()
threading.Thread(target=stop_after_lifetime, daemon=True).start()
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
