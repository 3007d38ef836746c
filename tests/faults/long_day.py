#!/usr/bin/env python3
"""The Qt mascot's long day on a desktop: the demo's news server gets a new notice every minute
(and now and then a question), the mascot checks every few seconds, and a scripted user closes
the balloons and answers the questions. Resident memory, descriptors, threads and the windows
and pixmaps the mascot holds in the X server are sampled all along; after the first minutes
none may grow. Needs DISPLAY (with a window manager). Exits 1 when one grows."""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import watch  # noqa: E402

# Growth allowed between the settled part of the run and its end: a balloon open or not, a
# pixmap cache at another size. A leak of one window or a few kB a balloon passes these within
# an hour; the short run checks the same with the same slack.
SLACK = {"rss": 6144, "fds": 2, "threads": 1, "windows": 4, "pixmaps": 8,
         "pixmap_kB": 4096}


def xdotool(*args):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20)
    return result.stdout


def visible_windows(pid):
    """[(x, y, width, height)] of the process's visible windows."""
    found = []
    for wid in xdotool("search", "--onlyvisible", "--pid", str(pid)).split():
        fields = dict(line.split("=", 1) for line in
                      xdotool("getwindowgeometry", "--shell", wid).splitlines() if "=" in line)
        try:
            found.append((int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]),
                          int(fields["HEIGHT"])))
        except (KeyError, ValueError):
            continue  # gone meanwhile
    return found


class User:
    """Answers a question when its entry box shows, else closes a balloon when one shows."""

    def __init__(self, pid):
        self.pid = pid
        self.answered = 0
        self.closed = 0
        self.sizes = set()  # of every window seen: what a user met during the day

    def act(self):
        windows = visible_windows(self.pid)
        self.sizes.update(f"{w}x{h}" for _, _, w, h in windows)
        entry = [w for w in windows if w[2:] == (270, 60)]
        send = [w for w in windows if w[2:] in ((90, 80), (108, 96))]
        close = [w for w in windows if w[2:] in ((20, 20), (30, 30))]
        if entry and send:
            x, y, w, h = entry[0]
            xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
            time.sleep(0.3)
            xdotool("type", "--delay", "30", f"answer {self.answered}")
            x, y, w, h = send[0]
            xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
            self.answered += 1
        elif close:
            x, y, w, h = close[0]
            xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
            self.closed += 1
        xdotool("mousemove", "0", "0")


def sample(pid):
    rss, fds, threads = watch.proc_figures(pid)
    x = watch.x_resources(pid)
    return {"rss": rss, "fds": fds, "threads": threads, "windows": x.get("windows", -1),
            "pixmaps": x.get("pixmaps", -1), "pixmap_kB": x.get("pixmap bytes", -1024) // 1024}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mascot", required=True)
    parser.add_argument("--newsd", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seconds", type=float, default=3600)
    parser.add_argument("--notice-every", type=float, default=60)
    parser.add_argument("--check-interval", type=int, default=5)
    parser.add_argument("--sample-every", type=float, default=60)
    args = parser.parse_args()

    print(f"faults: the mascot's long day ({args.seconds:.0f} s, a notice every "
          f"{args.notice_every:.0f} s, checks every {args.check_interval} s)", flush=True)
    db = f"{args.work}/long-day.sqlite"
    env = dict(os.environ, XDG_CONFIG_HOME=f"{args.work}/long-day-config")
    log = open(f"{args.work}/long-day-mascot.log", "wb")
    mascot = subprocess.Popen([args.mascot, "--demo", "--demo-db", db, "--check-interval",
                               str(args.check_interval)], env=env, stdout=log, stderr=log)
    user = User(mascot.pid)
    samples = []
    failures = []
    notices = 0
    started = time.monotonic()
    next_notice = started + args.notice_every
    # The first sample once the program has started up.
    next_sample = started + min(10, args.sample_every)
    try:
        while time.monotonic() - started < args.seconds:
            if mascot.poll() is not None:
                failures.append(f"the mascot ended (status {mascot.returncode})")
                break
            now = time.monotonic()
            if now >= next_notice:
                notices += 1
                command = "add-question" if notices % 3 == 0 else "add-notice"
                extra = [] if command == "add-question" else ["--category", "告知"]
                added = subprocess.run([args.newsd, command, "--db", db, "--title",
                                        f"一日の{notices}番目", *extra], capture_output=True)
                if added.returncode != 0:
                    failures.append(f"{command} failed: {added.stderr.decode().strip()}")
                next_notice += args.notice_every
            if now >= next_sample:
                row = sample(mascot.pid)
                row["t"] = round(now - started)
                samples.append(row)
                print("  sample " + " ".join(f"{k}={v}" for k, v in row.items()), flush=True)
                next_sample += args.sample_every
            user.act()
            time.sleep(2)
        if mascot.poll() is None:
            row = sample(mascot.pid)
            row["t"] = round(time.monotonic() - started)
            samples.append(row)
    finally:
        mascot.terminate()
        try:
            mascot.wait(timeout=15)
        except subprocess.TimeoutExpired:
            mascot.kill()

    print(f"  figures long day: notices/questions added={notices} answered={user.answered} "
          f"balloons closed={user.closed} samples={len(samples)} "
          f"window sizes seen={sorted(user.sizes)}", flush=True)
    if len(samples) >= 4:
        # Settled: the part after the first quarter of the run (the first minutes of an hour).
        settled = samples[len(samples) // 4: len(samples) // 2 + 1]
        last = samples[-max(1, len(samples) // 4):]
        for key, slack in SLACK.items():
            early = max(s[key] for s in settled)
            late = max(s[key] for s in last)
            series = ",".join(str(s[key]) for s in samples)
            ok = late - early <= slack
            print(f"  {'ok  ' if ok else 'FAIL'} {key} flat: {early} -> {late} "
                  f"(slack {slack}) series {series}", flush=True)
            if not ok:
                failures.append(f"{key} grew")
    else:
        failures.append("too few samples")
    if user.answered == 0 and args.seconds >= 600:
        failures.append("no question was answered")
    if failures:
        print(f"faults: the long day failed: {failures}", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
