#!/usr/bin/env python3
"""The Qt mascot reading its news server through a bad network: a 2 s delay, lost connections,
resets, a blackhole, and a feed whose host name does not resolve. Its user-interface thread must
keep coming back to its event loop at once, and each fault must leave no thread, descriptor or memory
behind once the network is good again. Needs DISPLAY. Exits 1 when a promise is broken."""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fault_proxy  # noqa: E402
import load  # noqa: E402
import watch  # noqa: E402

failures = []
# A tick is 33 ms, and a stint of work on the user-interface thread holds the next one up by as
# much. A read or post made on that thread would hold it for the fault's 2 s or the client's
# deadline; the bound has room for a frame decoded on a machine shared with other builds (and
# for the tracing), and the figure is printed.
STINT_BOUND_S = 0.25
# Resident memory settles over the first reads; more than this after them is growth.
RSS_SLACK_KB = 2048


def check(what, ok, detail=""):
    print(f"  {'ok  ' if ok else 'FAIL'} {what}" + (f" ({detail})" if detail else ""), flush=True)
    if not ok:
        failures.append(what)


def settle(pid, seconds):
    """The process's figures over a few samples: resident memory at the end, and the lowest and
    highest descriptor and thread counts (a check may be out at any one moment, and a kept-alive
    connection open or not)."""
    samples = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        samples.append(watch.proc_figures(pid))
        time.sleep(0.25)
    return (samples[-1][0], min(s[1] for s in samples), min(s[2] for s in samples),
            max(s[1] for s in samples), max(s[2] for s in samples))


# A user who waits for a question, answers it on two lines and sends; the post is refused (503,
# as while the server's database is away), the warning is read, and the same answer is sent
# again.
ANSWER_SCRIPT = """at 0 wait balloon 15 closing-others
after 1500 focus entry
after 300 type 毎日見てます
after 300 type \\n
after 300 type 応援してます！
after 500 click send
after 3000 click send
after 0 wait no-balloon
"""


def answer_kept(args):
    """The headless mascot answers a question through the proxy, which refuses the first answer
    post: the answer balloon keeps the typed text, so the second press sends it, and the server
    has it once, whole."""
    print("faults: an answer post refused, then sent again", flush=True)
    server = load.Server(args.newsd, f"{args.work}/answer-news.sqlite",
                         f"{args.work}/answer-newsd.log", seed=True)
    proxy = fault_proxy.FaultProxy(server.port)
    proxy.posts_to_refuse = 1

    def proxied(url):
        return url.replace(f":{server.port}/", f":{proxy.port}/")

    script = f"{args.work}/answer.script"
    with open(script, "w") as out:
        out.write(ANSWER_SCRIPT)
    trace = f"{args.work}/answer.trace"
    run = subprocess.run(
        [args.mascot, "--headless", "--news-server",
         proxied(server.script[: server.script.rfind("/02/") + 1]),
         "--timeline-feed", proxied(server.urls["timeline"]),
         "--blog-feed", proxied(server.urls["blog"]), "--settings",
         f"{args.work}/answer.init", "--run-for", "7200", "--script", script, "--trace", trace],
        capture_output=True, timeout=120)
    server.stop(15)
    posts = []
    warned = False
    with open(trace) as lines:
        for line in lines:
            if '"method":"POST"' in line:
                posts.append(line.strip())
            warned = warned or '"event":"warning"' in line
    answers = load.stored_answers(args.newsd, f"{args.work}/answer-news.sqlite")
    print(f"  figures answer: posts={len(posts)} stored={answers} status={run.returncode}",
          flush=True)
    check("the headless run played its script", run.returncode == 0,
          run.stderr.decode(errors="replace").strip()[-300:])
    check("the first post failed and the second went through",
          len(posts) == 2 and '"status":200' not in posts[0] and '"status":200' in posts[1],
          " | ".join(posts))
    check("the user was told the post failed", warned)
    check("the answer typed before the failure is stored once, whole",
          list(answers.values()) == [1] and
          list(answers)[0].replace("\r", "") == "毎日見てます<NewLine>応援してます！", str(answers))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mascot", required=True)
    parser.add_argument("--newsd", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seconds", type=float, default=6, help="per fault")
    args = parser.parse_args()

    print("faults: the mascot through a bad network", flush=True)
    server = load.Server(args.newsd, f"{args.work}/mascot-news.sqlite",
                         f"{args.work}/mascot-newsd.log")
    proxy = fault_proxy.FaultProxy(server.port)
    def proxied(url):
        return url.replace(f":{server.port}/", f":{proxy.port}/")

    folder = proxied(server.script[: server.script.rfind("/02/") + 1])
    env = dict(os.environ, XDG_CONFIG_HOME=f"{args.work}/mascot-config")
    log = open(f"{args.work}/mascot.log", "wb")
    mascot = subprocess.Popen(
        [args.mascot, "--news-server", folder,
         # The news feed stands in for the timeline too: with nothing new to show, the mascot
         # opens no balloon and goes on checking every other second.
         "--timeline-feed", proxied(server.news),
         "--blog-feed", "http://no-such-host.invalid/blog.xml", "--check-interval", "1"],
        env=env, stdout=log, stderr=log)
    try:
        probe = watch.LoopProbe(mascot.pid, f"{args.work}/loop.strace")
        time.sleep(3)
        base = settle(mascot.pid, 2)
        print(f"  figures baseline: rss={base[0]}kB fds={base[1]}..{base[3]} "
              f"threads={base[2]}..{base[4]}", flush=True)
        rows = []
        for mode in ("pass", "delay", "loss", "reset", "blackhole"):
            before = proxy.requests
            started = time.time()
            proxy.set_mode(mode)
            time.sleep(args.seconds)
            # Which feed a check reads is drawn at random, and a third go to the host that does
            # not resolve: a phase lasts until a read met its fault.
            deadline = time.monotonic() + 20
            while proxy.requests == before and time.monotonic() < deadline:
                time.sleep(0.2)
            worst, moves = probe.worst_since(started)
            reads = proxy.requests - before
            proxy.set_mode("pass")
            # Reads held by the fault end within the client's deadline once the network is back.
            after = settle(mascot.pid, 3)
            rows.append((mode, reads, worst, moves, after))
            if mode == "pass":
                settled = after  # memory is compared from here, after the first reads
            print(f"  figures {mode}: requests={reads} loop-stints={moves} "
                  f"longest-stint={worst * 1000 if worst else -1:.0f}ms rss={after[0]}kB "
                  f"fds={after[1]} threads={after[2]}", flush=True)
            check(f"{mode}: reads were out through the fault", reads > 0)
            # The first phase, with nothing wrong, is the control: the mascot shows some of its
            # animations for the first time then (each frame decoded once), so its figure is
            # printed, and the faults' are held to the bound.
            check(f"{mode}: no stint on the user-interface thread over "
                  f"{STINT_BOUND_S * 1000:.0f} ms",
                  mode == "pass" or (worst is not None and worst <= STINT_BOUND_S),
                  f"{worst * 1000 if worst else -1:.0f}ms")
            check(f"{mode}: no descriptor or thread left behind",
                  after[1] <= base[3] and after[2] <= base[4],
                  f"fds {base[3]}->{after[1]}, threads {base[4]}->{after[2]}")
        end = settle(mascot.pid, 2)
        print(f"  figures end: rss={end[0]}kB fds={end[1]} threads={end[2]}", flush=True)
        check("resident memory flat through the faults", end[0] - settled[0] <= RSS_SLACK_KB,
              f"{settled[0]} -> {end[0]} kB")
        check("the mascot still runs", mascot.poll() is None)
        probe.stop()
    except Exception as error:  # a run that cannot finish is a failure, reported as such
        check("the mascot run ran to its end", False, repr(error))
    finally:
        mascot.terminate()
        try:
            mascot.wait(timeout=10)
        except subprocess.TimeoutExpired:
            mascot.kill()
        server.stop(15)
    answer_kept(args)
    if failures:
        print(f"faults: {len(failures)} failed: {failures}", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
