#!/usr/bin/env python3
"""A small HTTP server for the download tests, on 127.0.0.1 only.

Serves the files of the folder given as the first argument, prints "PORT n"
when it listens and "GET path" for every request it receives. A path under
/hang/ is answered only after 30 seconds, to test time limits.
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
        super().do_GET()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
