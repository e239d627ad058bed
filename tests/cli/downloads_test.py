#!/usr/bin/env python3
"""vexal-calc and the network, against tests/core/http_test_server.py on
127.0.0.1: a "use" line naming a host that is not allowed downloads nothing
and says why on standard error; --allow-host lets it; a conversion without
a rate is an error; curl dies with a killed calculator.

    downloads_test.py VEXAL_CALC HTTP_TEST_SERVER CASE
"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

CALC, SERVER, CASE = sys.argv[1:4]


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


class Server:
    def __init__(self, root):
        self.proc = subprocess.Popen([sys.executable, "-I", SERVER, root], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE)
        line = self.proc.stdout.readline().decode()
        if not line.startswith("PORT "):
            fail("the test server did not start")
        self.port = int(line.split()[1])
        self.fd = self.proc.stdout.fileno()
        os.set_blocking(self.fd, False)
        self.buffer = b""
        self.requests = []

    def read(self):
        """Takes the whole lines the server has printed so far."""
        try:
            while True:
                chunk = os.read(self.fd, 4096)
                if not chunk:
                    break
                self.buffer += chunk
        except BlockingIOError:
            pass
        *lines, self.buffer = self.buffer.split(b"\n")
        for line in lines:
            if line.startswith(b"GET "):
                self.requests.append(line[4:].decode().strip())

    def wait_for_request(self, bound=20.0):
        # Waits for a condition; the bound only ends a failure.
        end = time.monotonic() + bound
        while time.monotonic() < end:
            self.read()
            if self.requests:
                return True
            time.sleep(0.05)
        return False

    def seen(self):
        self.read()
        return self.requests

    def stop(self):
        self.proc.kill()
        self.proc.wait()


def data_folder(work):
    """A program folder with a library of three currencies and default
    rates that lack one of them."""
    library = os.path.join(work, "data", "library")
    rates = os.path.join(library, "__currencies", "exchange-rates")
    os.makedirs(rates)
    with open(os.path.join(library, "__currencies", "codes.vxlc"), "w") as f:
        f.write("USD\nEUR\nCHF\n")
    with open(os.path.join(rates, "__default.vxlr"), "w") as f:
        f.write("USD|EUR=0.5\n")
    os.makedirs(os.path.join(work, "online", "other"))
    os.makedirs(os.path.join(work, "online", "rates", "latest", "currencies"))
    with open(os.path.join(work, "online", "rates", "latest", "currencies", "usd.json"), "w") as f:
        f.write('{"date": "2024-03-05", "usd": {"eur": 0.9, "chf": 0.8}}')
    with open(os.path.join(work, "online", "other", "extra.vxlx"), "w") as f:
        f.write("extra = 42\n")
    return os.path.join(work, "data")


def calc(data, port, *args):
    base = ["--today", "2024-03-06", "--data", data, "--set", "misc.useCurrencies=1",
            "--set", "misc.libraryBaseUrl=http://127.0.0.1:%d/lib/" % port]
    return subprocess.run([CALC] + base + list(args), capture_output=True, text=True, timeout=120)


def processes_with(text):
    count = 0
    for pid in os.listdir("/proc"):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                count += text.encode() in f.read()
        except OSError:
            pass
    return count


def case_hosts(data, server):
    address = "http://localhost:%d/other/extra" % server.port
    run = calc(data, server.port, "--strict", "-e", "use " + address, "-e", "extra")
    if run.returncode != 1 or "!FND" not in run.stdout:
        fail("a host not allowed: wanted !FND and status 1, got %d:\n%s" % (run.returncode, run.stdout))
    notes = run.stderr.splitlines()
    if len(notes) != 1 or "localhost" not in notes[0] or "--allow-host" not in notes[0]:
        fail("wanted one note naming the host, got:\n" + run.stderr)
    if server.seen():
        fail("a host not allowed was contacted: %s" % server.requests)
    run = calc(data, server.port, "--strict", "--allow-host", "localhost", "-e", "use " + address,
               "-e", "extra")
    if run.returncode != 0 or "42" not in run.stdout or run.stderr:
        fail("an allowed host: got %d:\n%s%s" % (run.returncode, run.stdout, run.stderr))


def case_no_rate(data, server):
    run = calc(data, server.port, "--offline", "--strict", "-e", "1 USD in CHF", "-e", "2 USD in EUR")
    if run.returncode != 1 or "!ERR: No exchange rate for CHF" not in run.stdout \
            or "1.00 EUR" not in run.stdout:
        fail("a missing rate: got %d:\n%s" % (run.returncode, run.stdout))


def case_killed(data, server):
    marker = "trickle-%d" % os.getpid()
    proc = subprocess.Popen([CALC, "--today", "2024-03-06", "--data", data, "--set",
                             "misc.libraryBaseUrl=http://127.0.0.1:%d/trickle/" % server.port,
                             "-e", "use " + marker], stdout=subprocess.DEVNULL)
    if not server.wait_for_request():
        proc.kill()
        fail("the download did not start")
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    end = time.monotonic() + 20
    while processes_with(marker) and time.monotonic() < end:
        time.sleep(0.05)
    if processes_with(marker):
        fail("curl outlived the killed calculator")


def case_rates(data, server):
    """A result says which day's rates it used; fetching the latest rates
    on purpose adds the day's file and the default rates no longer serve."""
    rates = os.path.join(data, "library", "__currencies", "exchange-rates")
    with open(os.path.join(rates, "__default.vxlr"), "w") as f:
        f.write("DATE=2023-12-29\nUSD|EUR=0.5\n")
    lines = ["-e", "cfg.ref-date=2024-01-05", "-e", "2 USD in EUR", "-e", "total"]
    run = calc(data, server.port, "--offline", "--format", "json", *lines)
    doc = json.loads(run.stdout)
    converted = doc["sheets"][0]["lines"][1]
    if (converted["value"], converted["ratesDate"], converted["ratesSource"]) != \
            (1, "2023-12-29", "default") or doc["totalRatesDate"] != "2023-12-29":
        fail("rates of another day: got\n" + run.stdout)
    if "ratesDate" in doc["sheets"][0]["lines"][0]:
        fail("a line without money has no rates:\n" + run.stdout)
    run = calc(data, server.port, "--offline", *lines)
    if run.stderr.splitlines() != [
            "vexal-calc: line 2: rates of 2023-12-29; none available for 2024-01-05",
            "vexal-calc: line 3: rates of 2023-12-29; none available for 2024-01-05",
            "vexal-calc: total: rates of 2023-12-29; none available for 2024-01-05"]:
        fail("wanted notes on standard error, got:\n" + run.stderr)

    base = "misc.ratesBaseUrl=http://127.0.0.1:%d/rates/" % server.port
    run = calc(data, server.port, "--set", "misc.ratesBaseUrl=http://127.0.0.1:%d/none/"
               % server.port, "--update-rates")
    if run.returncode != 1 or "not updated" not in run.stderr or \
            sorted(os.listdir(rates)) != ["__default.vxlr"]:
        fail("a failed update: got %d, %s, %s" % (run.returncode, run.stderr, os.listdir(rates)))
    run = calc(data, server.port, "--set", base, "--update-rates")
    if run.returncode != 0 or run.stdout != "vexal-calc: exchange rates of 2024-03-05 obtained\n":
        fail("an update: got %d:\n%s%s" % (run.returncode, run.stdout, run.stderr))
    if sorted(os.listdir(rates)) != ["2024-03-05.vxlr", "2024-03-06.vxlr", "__default.vxlr"]:
        fail("an update wrote %s" % os.listdir(rates))
    run = calc(data, server.port, "--offline", "--format", "json", "-e", "2 USD in EUR")
    converted = json.loads(run.stdout)["sheets"][0]["lines"][0]
    if (converted["value"], converted["ratesDate"], converted["ratesSource"]) != \
            (1.8, "2024-03-06", "file"):
        fail("after the update: got\n" + run.stdout)


with tempfile.TemporaryDirectory() as work:
    data = data_folder(work)
    server = Server(os.path.join(work, "online"))
    try:
        {"hosts": case_hosts, "no_rate": case_no_rate, "killed": case_killed,
         "rates": case_rates}[CASE](data, server)
    finally:
        server.stop()
print("ok")
