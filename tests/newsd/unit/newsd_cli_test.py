#!/usr/bin/env python3
"""Runs mobbit-newsd as a user would: add notices and questions to a database, serve it, post an
answer the way the mascot does, and list the answers."""
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

NEWSD = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def run(*args, env=None):
    return subprocess.run([NEWSD, *args], capture_output=True, text=True, timeout=20, env=env)


def fetch(url, data=None):
    try:
        with urllib.request.urlopen(url, data=data, timeout=10) as response:
            return response.status, response.read()
    except urllib.error.HTTPError as error:
        return error.code, error.read()


with tempfile.TemporaryDirectory() as folder:
    db = os.path.join(folder, "news.sqlite")

    added = run("add-notice", "--db", db, "--category", "イベント", "--title", "撮影会 <のお知らせ>",
                "--link", "http://example.com/e?a=1&b=2", "--date", "Sun, 07 Oct 2012 01:00:00 GMT")
    check(added.returncode == 0 and added.stdout.strip().isdigit(), "add-notice: " + repr(added))
    added = run("add-question", "--db", db, "--title", "好きな色は？")
    check(added.returncode == 0, "add-question: " + repr(added))

    # Usage errors: the exit status says so and the database does not change.
    for args in (["add-notice", "--db", db, "--category", "告知", "--title", "t", "--date",
                  "Mon, 07 Oct 2012 10:00:00 +0900"],
                 ["add-notice", "--db", db, "--title", "no category"],
                 ["add-question", "--db", db, "--title", ""],
                 ["add-question", "--db", db, "--title"],
                 ["add-question", "--db", db, "--title", "t", "--link", "x"],
                 ["remove", "--db", db],
                 ["serve", "--db", db, "--listen", "127.0.0.1"],
                 ["serve", "--db", db, "--encoding", "latin1"],
                 ["serve", "--db", db, "--trusted-proxy", "proxy.example"],
                 ["serve", "--db", db, "--proxy-header", "x-real-ip"]):
        result = run(*args)
        check(result.returncode == 2 and "usage" in result.stderr
              and len(result.stderr.splitlines()) == 1, "usage error: " + repr(result))

    # Links the mascot would not open, and text a feed cannot carry, are refused with the reason.
    for args, reason in ((["add-notice", "--db", db, "--category", "告知", "--title", "t", "--link",
                           "javascript:alert(1)"], "http"),
                          (["add-notice", "--db", db, "--category", "告知", "--title", "t", "--link",
                            "https://user@example.com/"], "user or password"),
                          (["add-notice", "--db", db, "--category", "告知", "--title", "t", "--link",
                            "https://example.com/a b"], "percent-encode"),
                          (["add-notice", "--db", db, "--category", "告知", "--title", "t", "--link",
                            "https://example.com:80a/"], "port"),
                          (["add-notice", "--db", db, "--category", "告知", "--title", "新作\ufffe"],
                           "U+FFFE"),
                          (["add-question", "--db", db, "--title", "好き\x0b"], "U+000B"),
                          (["add-question", "--db", db, "--title", os.fsdecode(b"\xed\xa0\x80")],
                           "surrogate")):
        result = run(*args)
        check(result.returncode == 2 and reason in result.stderr, "refused text: " + repr(result))

    for args, word in ((["--help"], "add-notice"), (["add-notice", "--help"], "--category"),
                       (["--version"], "\n")):
        result = run(*args)
        check(result.returncode == 0 and word in result.stdout, "help and version: " + repr(result))

    missing = os.path.join(folder, "missing.sqlite")
    result = run("answers", "--db", missing)
    check(result.returncode == 1 and not os.path.exists(missing), "answers without a database")

    for encoding, charset in (("utf8", "utf-8"), ("sjis", "cp932")):
        server = subprocess.Popen([NEWSD, "serve", "--db", db, "--listen", "127.0.0.1:0",
                                   "--encoding", encoding, "--access-log",
                                   "--trusted-proxy", "10.0.0.0/8", "127.0.0.1"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            urls = {}
            for _ in range(6):
                words = server.stdout.readline().split()
                if words:
                    urls[words[0]] = words[-1]
            status, body = fetch(urllib.request.Request(
                urls["news"], headers={"X-Forwarded-For": "198.51.100.7, 10.1.1.1"}))
            text = body.decode(charset)
            check(status == 200 and "<category>イベント</category>" in text
                  and "<title>撮影会 &lt;のお知らせ&gt;</title>" in text
                  and "<link>http://example.com/e?a=1&amp;b=2</link>" in text
                  and "<pubDate>Sun, 07 Oct 2012 10:00:00 +0900</pubDate>" in text,
                  encoding + " news feed: " + text)
            status, body = fetch(urls["questions"])
            text = body.decode(charset)
            check(status == 200 and "<title>好きな色は？</title>" in text
                  and "<category>質問</category>" in text, encoding + " question feed: " + text)
            # A new database gets the sample timeline, titled as the account's feed titles it.
            status, body = fetch(urls["timeline"])
            check(status == 200 and "<title>desk_mobbit: " in body.decode(charset),
                  encoding + " timeline feed")
            if encoding == "utf8":
                status, _ = fetch(urls["answers"],
                                  b"mode=write&question=%8D%44%82%AB%82%C8%90%46%82%CD%81%48"
                                  b"&answer=%90%C2+%82%C6%0D%3CNewLine%3E%94%92")
                check(status == 200, "answer post: %d" % status)
                status, _ = fetch(urls["answers"], b"mode=write&question=%8D&answer=x")
                check(status == 400, "malformed answer post: %d" % status)
                # An answer half sent when SIGTERM comes is still taken and answered.
                host, port = urls["answers"].split("/")[2].split(":")
                body = b"mode=write&question=%8D%44%82%AB%82%C8%90%46%82%CD%81%48&answer=late"
                with socket.create_connection((host, int(port)), timeout=10) as late:
                    late.sendall(b"POST /mobbit/02/widjet/rss.php HTTP/1.0\r\nContent-Length: %d"
                                 b"\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n"
                                 % len(body) + body[:20])
                    fetch(urls["news"])  # the half-sent post has been taken in by now
                    server.send_signal(signal.SIGTERM)
                    late.sendall(body[20:])
                    reply = late.recv(4096)
                check(reply.startswith(b"HTTP/1.1 200"), "answer in flight at SIGTERM: %r" % reply)
        finally:
            server.terminate()
            check(server.wait(timeout=10) == 0, "serve ends cleanly on SIGTERM")
            server.stdout.close()
            log = server.stderr.read()
            server.stderr.close()
            check('"GET /mobbit/02/widjet/rss.php?mode=rss" 200' in log, "access log: " + log)
            # Behind the trusted proxy the line names its client.
            check('198.51.100.7 "GET /mobbit/02/widjet/rss.php?mode=rss" 200' in log,
                  "access log behind a proxy: " + log)

    result = run("answers", "--db", db)
    lines = result.stdout.splitlines()
    check(result.returncode == 0 and len(lines) == 2, "answers: " + repr(result))
    if lines:
        answer = json.loads(lines[0])
        check(answer["question"] == "好きな色は？" and answer["answer"] == "青 と\r<NewLine>白"
              and answer["from"] == "127.0.0.1" and answer["time"].endswith("Z"),
              "answer line: " + lines[0])

    # Without --db the database lives in the user's data folder.
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "data"))
    result = run("add-question", "--title", "既定の場所？", env=env)
    check(result.returncode == 0 and os.path.exists(
        os.path.join(folder, "data", "RssMobbit", "newsd.sqlite")), "default database: " + repr(result))

sys.exit(1 if failures else 0)
