#!/usr/bin/env python3
"""mobbit-newsd under the attacks one client can make from the open internet, on loopback with
short timeouts: each must be refused, must not grow the server's memory by more than 32 MB, and
must not keep others from being answered. Usage: attacks.py MOBBIT_NEWSD."""
import os
import resource
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time

NEWSD = sys.argv[1]
GROWTH_LIMIT_KB = 32 * 1024
# Above the 1,024 connection threads a thread-per-connection server stops at.
CROWD = 1100
SCRIPT = "/mobbit/02/widjet/rss.php"
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, file=sys.stderr, flush=True)
    if not condition:
        failures.append(what)


class Newsd:
    def __init__(self, folder, name, *options):
        self.db = os.path.join(folder, name + ".sqlite")
        self.errors = open(os.path.join(folder, name + ".log"), "w")
        self.process = subprocess.Popen(
            [NEWSD, "serve", "--db", self.db, "--listen", "127.0.0.1:0",
             "--answers-per-minute", "0", *options],
            stdout=subprocess.PIPE, stderr=self.errors, text=True)
        self.port = None
        for line in self.process.stdout:
            if line.startswith("answers"):
                self.port = int(line.split("/")[2].split(":")[1])
                break
        if self.port is None:
            raise SystemExit("mobbit-newsd did not start: " + name)

    def rss_kb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)
        self.errors.close()


def connect(port, timeout=5):
    return socket.create_connection(("127.0.0.1", port), timeout=timeout)


def read_all(sock, limit=1 << 20):
    """What the server sends until it closes (b"" on a reset), or until the timeout."""
    data = b""
    try:
        while len(data) < limit:
            piece = sock.recv(65536)
            if not piece:
                break
            data += piece
    except (ConnectionResetError, socket.timeout):
        pass
    return data


def status_of(response):
    return int(response.split(b" ", 2)[1]) if response.startswith(b"HTTP/1.1 ") else None


def fresh_status(port):
    """A new client's GET, as anyone else on the internet would make it; None if unanswered."""
    try:
        with connect(port) as sock:
            sock.sendall(b"GET /healthz HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
            return status_of(read_all(sock))
    except OSError:
        return None


class PeakRss:
    """The server's largest resident size while the block runs, sampled from /proc."""

    def __init__(self, newsd):
        self.newsd = newsd

    def __enter__(self):
        self.base = self.newsd.rss_kb()
        self.peak = self.base
        self.running = True
        self.thread = threading.Thread(target=self.sample)
        self.thread.start()
        return self

    def sample(self):
        while self.running:
            self.peak = max(self.peak, self.newsd.rss_kb())
            time.sleep(0.005)

    def __exit__(self, *exc):
        self.running = False
        self.thread.join()

    def growth_kb(self):
        return self.peak - self.base


def flood(port, head, filler, total):
    """Sends `head`, then `filler` until `total` bytes or the server stops taking them; returns
    the status it answered with, or None."""
    sock = connect(port, timeout=10)
    sent = 0
    try:
        sock.sendall(head)
        while sent < total:
            sock.sendall(filler)
            sent += len(filler)
    except OSError:
        pass
    try:
        sock.shutdown(socket.SHUT_WR)
    except OSError:
        pass
    status = status_of(read_all(sock))
    sock.close()
    return status


MB = 1024 * 1024
FLOODS = [
    # name, head, filler, refusals the server may give
    ("a big header block in 8 KB lines", b"GET /mobbit/ HTTP/1.1\r\nHost: a\r\n",
     b"X-Pad: " + b"a" * 8000 + b"\r\n", (431, None)),
    ("one huge header line", b"GET /mobbit/ HTTP/1.1\r\nHost: a\r\nX-Pad: ", b"a" * 65536,
     (431, None)),
    ("many tiny header lines", b"GET /mobbit/ HTTP/1.1\r\nHost: a\r\n", b"a:b\r\n" * 8192,
     (431, None)),
    ("a chunked answer over the body cap",
     f"POST {SCRIPT} HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n".encode(),
     b"10000\r\n" + b"a" * 0x10000 + b"\r\n", (413, None)),
    # Without a length a request has no body; what follows is not a request.
    ("an answer post without a length",
     f"POST {SCRIPT} HTTP/1.1\r\nHost: a\r\n\r\n".encode(), b"a" * 65536, (400, None)),
]


def floods(newsd):
    for name, head, filler, refusals in FLOODS:
        with PeakRss(newsd) as rss:
            status = flood(newsd.port, head, filler, 64 * MB)
        check(status in refusals, f"{name}: refused ({status})")
        check(rss.growth_kb() <= GROWTH_LIMIT_KB, f"{name}: +{rss.growth_kb()} KB resident")
    name, head, filler, refusals = FLOODS[0]
    statuses = []
    with PeakRss(newsd) as rss:
        threads = [threading.Thread(target=lambda: statuses.append(
            flood(newsd.port, head, filler, 64 * MB))) for _ in range(6)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    check(all(s in refusals for s in statuses), f"six header floods at once: refused ({statuses})")
    check(rss.growth_kb() <= GROWTH_LIMIT_KB,
          f"six header floods at once: +{rss.growth_kb()} KB resident")


def framing(newsd):
    body = b"mode=write&question=q&answer=a"
    cases = [
        ("a length and chunks", [b"Content-Length: 30", b"Transfer-Encoding: chunked"]),
        ("chunks and a length", [b"Transfer-Encoding: chunked", b"Content-Length: 30"]),
        ("two different lengths", [b"Content-Length: 30", b"Content-Length: 31"]),
        ("a signed length", [b"Content-Length: +30"]),
        ("a length with letters", [b"Content-Length: 30abc"]),
    ]
    for name, headers in cases:
        request = (f"POST {SCRIPT} HTTP/1.1\r\nHost: a\r\n".encode() + b"\r\n".join(headers) +
                   b"\r\n\r\n" + body)
        with connect(newsd.port) as sock:
            sock.sendall(request)
            started = time.monotonic()
            response = read_all(sock)
            # read_all returns at the close, or at the timeout when the server keeps it open.
            closed = time.monotonic() - started < 4
        check(status_of(response) == 400 and closed, f"framing, {name}: 400 and closed "
              f"({status_of(response)}, {'closed' if closed else 'left open'})")


def split_responses(data):
    statuses = []
    while data.startswith(b"HTTP/1.1 "):
        head, _, rest = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value)
        statuses.append((status_of(head), head.split(b"\r\n")[0]))
        data = rest[length:]
    return [status for status, _ in statuses]


def pipelining(newsd):
    requests = (b"GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n"
                b"GET /nowhere HTTP/1.1\r\nHost: a\r\n\r\n"
                b"GET /mobbit/blog.rss HTTP/1.1\r\nHost: a\r\n\r\n"
                b"POST /mobbit/02/widjet/rss.php HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nx=y"
                b"GET /healthz HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
    with connect(newsd.port) as sock:
        sock.sendall(requests)
        statuses = split_responses(read_all(sock))
    check(statuses == [200, 404, 200, 400, 200], f"pipelined requests answered in order ({statuses})")


def crowd(port, count):
    socks = []
    for _ in range(count):
        sock = socket.socket()
        sock.setblocking(False)
        sock.connect_ex(("127.0.0.1", port))
        socks.append(sock)
    return socks


def ready(socks, events, timeout):
    """Those of `socks` ready for `events` (select.POLLIN, POLLOUT), within `timeout` seconds."""
    poller = select.poll()
    by_fd = {}
    for sock in socks:
        poller.register(sock, events)
        by_fd[sock.fileno()] = sock
    return [by_fd[fd] for fd, _ in poller.poll(timeout * 1000)]


def wait_closed(socks, seconds):
    """How many of `socks` the server closed within `seconds`."""
    open_socks = set(socks)
    deadline = time.monotonic() + seconds
    while open_socks and time.monotonic() < deadline:
        for sock in ready(open_socks, select.POLLIN, 0.2):
            try:
                if sock.recv(65536) == b"":
                    open_socks.discard(sock)
            except BlockingIOError:
                pass
            except OSError:
                open_socks.discard(sock)
    return len(socks) - len(open_socks)


def slow_drip(newsd):
    socks = crowd(newsd.port, CROWD)
    time.sleep(0.5)
    with PeakRss(newsd) as rss:
        started = time.monotonic()
        piece = b"GET /mobbit/ HTTP/1.1\r\n"
        answered = None
        while time.monotonic() - started < 1.5:
            for sock in socks:
                try:
                    sock.send(piece)
                except OSError:
                    pass
            piece = b"X"
            if answered is None:
                answered = fresh_status(newsd.port)
            time.sleep(0.3)
    check(answered == 200, f"{CROWD} connections dripping: a fresh request answered ({answered})")
    check(rss.growth_kb() <= GROWTH_LIMIT_KB,
          f"{CROWD} connections dripping: +{rss.growth_kb()} KB resident")
    closed = wait_closed(socks, 6)
    check(closed == CROWD, f"dripping connections closed at the receive timeout ({closed})")
    for sock in socks:
        sock.close()


def idle_keep_alive(newsd):
    # All at once, which a short listen backlog would drop.
    with PeakRss(newsd) as rss:
        socks = crowd(newsd.port, CROWD)
        pending = {sock: b"" for sock in socks}
        unsent = set(socks)
        deadline = time.monotonic() + 10
        answered = 0
        while (pending or unsent) and time.monotonic() < deadline:
            for sock in ready(unsent, select.POLLOUT, 0):
                try:
                    sock.send(b"GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n")
                except OSError:
                    pass
                unsent.discard(sock)
            for sock in ready(pending, select.POLLIN, 0.05):
                try:
                    pending[sock] += sock.recv(4096)
                except BlockingIOError:
                    continue
                except OSError:
                    pending.pop(sock)
                    continue
                if pending[sock].endswith(b"ok\n"):
                    answered += 1
                    pending.pop(sock)
        fresh = fresh_status(newsd.port)
    check(answered == CROWD, f"{CROWD} connections at once, each answered ({answered})")
    check(fresh == 200, f"{CROWD} idle keep-alive connections: a fresh request answered ({fresh})")
    check(rss.growth_kb() <= GROWTH_LIMIT_KB,
          f"{CROWD} idle keep-alive connections: +{rss.growth_kb()} KB resident")
    closed = wait_closed(socks, 6)
    check(closed == CROWD, f"idle connections closed at the keep-alive timeout ({closed})")
    for sock in socks:
        sock.close()


def per_address(folder):
    newsd = Newsd(folder, "few", "--max-connections-per-address", "3")
    try:
        held = [connect(newsd.port) for _ in range(3)]
        time.sleep(0.2)
        with connect(newsd.port) as extra:
            try:
                extra.sendall(b"GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n")
            except OSError:
                pass
            check(read_all(extra) == b"", "a fourth connection from one address closed unanswered")
        held.pop().close()
        time.sleep(0.2)
        check(fresh_status(newsd.port) == 200, "a connection answered once another ended")
        for sock in held:
            sock.close()
    finally:
        newsd.stop()


def answer_stored_once(newsd):
    with connect(newsd.port) as sock:
        sock.sendall(f"POST {SCRIPT} HTTP/1.1\r\nHost: a\r\nConnection: close\r\n"
                     "Content-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: 34\r\n\r\nmode=write&question=q1&answer=last".encode())
        status = status_of(read_all(sock))
    listed = subprocess.run([NEWSD, "answers", "--db", newsd.db], capture_output=True, text=True,
                            timeout=20).stdout.splitlines()
    check(status == 200 and len(listed) == 1 and '"last"' in listed[0],
          f"after the attacks an answer is taken and stored once ({status}, {len(listed)})")


def main():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    if hard < 2 * CROWD + 100:
        raise SystemExit(f"attacks: needs {2 * CROWD + 100} descriptors, the limit is {hard}")
    with tempfile.TemporaryDirectory() as folder:
        newsd = Newsd(folder, "news", "--receive-timeout", "2", "--keep-alive-timeout", "2",
                      "--max-connections-per-address", str(2 * CROWD))
        try:
            check(fresh_status(newsd.port) == 200, "the server answers")
            for attack in (floods, framing, pipelining, slow_drip, idle_keep_alive,
                           answer_stored_once):
                attack(newsd)
                check(newsd.process.poll() is None, f"still running after {attack.__name__}")
        finally:
            newsd.stop()
        per_address(folder)
    if failures:
        print(f"attacks: {len(failures)} failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
