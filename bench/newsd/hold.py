#!/usr/bin/env python3
"""Holds many connections on a server and measures it meanwhile: `idle` opens them, asks once on
each and keeps them open without a word; `drip` opens them and sends a request one byte at a
time, a byte on each every 0.4 s. Prints the server's CPU (share of one core) and resident size while
they are held, and the time a fresh request takes meanwhile (median and worst of 20).
Usage: hold.py idle|drip HOST PORT PID COUNT [SECONDS to hold, default 8]."""
import select
import socket
import statistics
import sys
import time

mode, host, port, pid, count = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], int(sys.argv[5])
hold = float(sys.argv[6]) if len(sys.argv) > 6 else 8.0
REQUEST = b"GET /healthz HTTP/1.1\r\nHost: bench\r\n\r\n"


def cpu_ticks():
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def rss_mb():
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return 0.0


def fresh_ms():
    started = time.monotonic()
    with socket.create_connection((host, port), timeout=10) as sock:
        sock.sendall(b"GET /healthz HTTP/1.1\r\nHost: bench\r\nConnection: close\r\n\r\n")
        while sock.recv(4096):
            pass
    return (time.monotonic() - started) * 1000


def open_all():
    socks = []
    for _ in range(count):
        sock = socket.socket()
        sock.setblocking(False)
        sock.connect_ex((host, port))
        socks.append(sock)
    # Every connect done (or failed) before anything is sent.
    poller = select.poll()
    for sock in socks:
        poller.register(sock, select.POLLOUT)
    waiting, deadline = len(socks), time.monotonic() + 30
    while waiting and time.monotonic() < deadline:
        for fd, _ in poller.poll(200):
            poller.unregister(fd)
            waiting -= 1
    return socks


def ask_each(socks):
    """One request on each; the number answered."""
    poller = select.poll()
    by_fd = {}
    for sock in socks:
        try:
            sock.send(REQUEST)
        except OSError:
            continue
        poller.register(sock, select.POLLIN)
        by_fd[sock.fileno()] = sock
    answered, deadline = 0, time.monotonic() + 30
    while by_fd and time.monotonic() < deadline:
        for fd, _ in poller.poll(200):
            try:
                data = by_fd[fd].recv(4096)
            except BlockingIOError:
                continue
            except OSError:
                data = b""
            answered += data.endswith(b"ok\n")
            poller.unregister(fd)
            del by_fd[fd]
    return answered


socks = open_all()
setup = f"{count} connections"
if mode == "idle":
    setup += f", {ask_each(socks)} answered once"
piece_at = 0
drip = b"GET /healthz HTTP/1.1\r\nHost: bench\r\nX-Slow: " + b"a" * 200
ticks, started = cpu_ticks(), time.monotonic()
rss_peak, latencies = rss_mb(), []
while time.monotonic() - started < hold:
    if mode == "drip":
        for sock in socks:
            try:
                sock.send(drip[piece_at:piece_at + 1])
            except OSError:
                pass
        piece_at = min(piece_at + 1, len(drip) - 1)
    latencies.append(fresh_ms())
    rss_peak = max(rss_peak, rss_mb())
    time.sleep(max(0.0, 1.0 / 2.5 - latencies[-1] / 1000))
elapsed = time.monotonic() - started
cpu = (cpu_ticks() - ticks) / 100 / elapsed * 100
still_open = 0
for sock in socks:
    try:
        still_open += sock.recv(1, socket.MSG_PEEK) != b""
    except BlockingIOError:
        still_open += 1
    except OSError:
        pass
    sock.close()
print(f"{mode:5} {setup}: server CPU {cpu:.1f}% of a core, resident {rss_peak:.1f} MB, "
      f"fresh request median {statistics.median(latencies):.1f} ms, worst {max(latencies):.1f} ms "
      f"({len(latencies)} requests); {still_open} still open after {elapsed:.0f} s")
