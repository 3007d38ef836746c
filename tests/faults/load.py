"""Answer load and feed readers against a running mobbit-newsd, over plain HTTP only, so the same
runs hold whichever HTTP layer the server has. Every attempt posts an answer text of its own and
is never retried with the same text: a 200 must then be stored exactly once, a refusal never, and
an attempt whose connection broke is "in doubt" (stored at most once)."""

import atexit
import http.client
import json
import subprocess
import threading
import time
import urllib.parse


# Every server started, so none outlives a run that ended early.
_started = []


@atexit.register
def _end_servers():
    for proc in _started:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


class Server:
    """One mobbit-newsd serve process; its URLs come from its start-up report."""

    def __init__(self, program, db, log_path, listen="127.0.0.1:0", seed=False):
        self.log = open(log_path, "ab")
        self.proc = subprocess.Popen(
            [program, "serve", "--listen", listen, "--db", db, "--answers-per-minute", "0"] +
            (["--seed"] if seed else []),
            stdout=subprocess.PIPE, stderr=self.log)
        _started.append(self.proc)
        self.script = None
        self.news = None
        self.urls = {}
        deadline = time.monotonic() + 30
        while self.script is None or self.news is None or "timeline" not in self.urls:
            line = self.proc.stdout.readline().decode()
            if not line:
                raise RuntimeError("mobbit-newsd ended before it served; see " + log_path)
            words = line.split()
            if len(words) >= 2:
                self.urls[words[0]] = words[-1]
            if words[:2] == ["answers", "POST"]:
                self.script = words[2]
            elif words[:1] == ["news"]:
                self.news = words[1]
            if time.monotonic() > deadline:
                raise RuntimeError("mobbit-newsd did not report its URLs")
        # The rest of its report is not read; a closed pipe must not stop it writing.
        threading.Thread(target=self.proc.stdout.read, daemon=True).start()
        parts = urllib.parse.urlsplit(self.script)
        self.host, self.port, self.path = parts.hostname, parts.port, parts.path
        self.news_target = urllib.parse.urlsplit(self.news).path + "?" + \
            urllib.parse.urlsplit(self.news).query

    def stop(self, sig):
        self.proc.send_signal(sig)
        return self.proc.wait(timeout=30)


def request(server, method, target, body=None, timeout=5.0):
    """(status, headers) of one request on a connection of its own; status None when the
    connection failed."""
    conn = http.client.HTTPConnection(server.host, server.port, timeout=timeout)
    try:
        headers = {"Content-type": "application/x-www-form-urlencoded"} if body else {}
        conn.request(method, target, body=body, headers=headers)
        response = conn.getresponse()
        response.read()
        return response.status, dict(response.getheaders())
    except (OSError, http.client.HTTPException):
        return None, {}
    finally:
        conn.close()


class Outcome:
    def __init__(self):
        self.lock = threading.Lock()
        self.acked = []  # (text, monotonic time)
        self.refused = []  # (text, status, headers, time)
        self.broken = []  # (text, time)
        self.feeds = []  # (status, time)


class Load:
    """N clients posting answers to whichever of the servers is theirs (client i uses
    servers[i % len]) and one feed reader per server, until stop()."""

    def __init__(self, servers, clients, tag, pause=0.005):
        self.servers = servers
        self.outcome = Outcome()
        self.running = True
        self.threads = [threading.Thread(target=self._post, args=(i, tag, pause), daemon=True)
                        for i in range(clients)]
        self.threads += [threading.Thread(target=self._read, args=(s,), daemon=True)
                         for s in servers]
        for thread in self.threads:
            thread.start()

    def _post(self, client, tag, pause):
        seq = 0
        while self.running:
            server = self.servers[client % len(self.servers)]
            text = f"{tag}-{client}-{seq}"
            seq += 1
            body = urllib.parse.urlencode(
                {"mode": "write", "question": "fault-run", "answer": text})
            status, headers = request(server, "POST", server.path, body)
            now = time.monotonic()
            with self.outcome.lock:
                if status == 200:
                    self.outcome.acked.append((text, now, server))
                elif status is None:
                    self.outcome.broken.append((text, now))
                else:
                    self.outcome.refused.append((text, status, headers, now))
            if status != 200:
                time.sleep(0.05)  # a client backs off a little, not the 5 s it is told
            elif pause:
                time.sleep(pause)

    def _read(self, server):
        while self.running:
            status, _ = request(server, "GET", server.news_target)
            with self.outcome.lock:
                self.outcome.feeds.append((status, time.monotonic(), server))
            time.sleep(0.1)

    def stop(self):
        self.running = False
        for thread in self.threads:
            thread.join(timeout=15)
        return self.outcome


def stored_answers(program, db):
    """Every stored answer text of the runs, with how often it is there."""
    listing = subprocess.run([program, "answers", "--db", db], capture_output=True)
    if listing.returncode != 0:
        raise RuntimeError("cannot list the answers: " + listing.stderr.decode().strip())
    counts = {}
    for line in listing.stdout.decode().splitlines():
        if not line.strip():
            continue
        row = json.loads(line)
        counts[row["answer"]] = counts.get(row["answer"], 0) + 1
    return counts


def tally(outcome, counts, tag):
    """acknowledged / stored / lost / duplicated / refused-but-stored / in doubt figures."""
    mine = {text: n for text, n in counts.items() if text.startswith(tag + "-")}
    acked = {text for text, *_ in outcome.acked}
    lost = sorted(t for t in acked if mine.get(t, 0) == 0)
    twice = sorted(t for t, n in mine.items() if n > 1)
    refused_stored = sorted(t for t, *_ in outcome.refused if mine.get(t, 0) > 0)
    doubt_stored = sum(1 for t, _ in outcome.broken if mine.get(t, 0) > 0)
    return {
        "acknowledged": len(acked),
        "stored": sum(mine.values()),
        "lost": len(lost),
        "duplicated": len(twice),
        "refused": len(outcome.refused),
        "refused_but_stored": len(refused_stored),
        "in_doubt": len(outcome.broken),
        "in_doubt_stored": doubt_stored,
        "examples": (lost + twice + refused_stored)[:5],
    }
