#!/usr/bin/env python3
"""The mascot's long day on a desktop: the news server gets a new notice every minute (and now
and then a question), the mascot checks every few seconds, and a scripted user closes the
balloons and answers the questions. Resident memory, descriptors and threads are sampled all
along, with the windows and pixmaps the Qt mascot holds in the X server, or with the GDI objects
and windows RssMobbit.exe holds under Wine (--wine); after the first minutes none may grow.
Needs DISPLAY (with a window manager), and WINEPREFIX for --wine. Exits 1 when one grows."""

import argparse
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import watch  # noqa: E402

# Growth allowed between the settled part of the run and its end: a balloon open or not, a
# pixmap cache at another size. A leak of one window or a few kB a balloon goes past these within
# an hour; the short run checks the same with the same slack.
SLACK = {"rss": 6144, "fds": 2, "threads": 1, "windows": 4, "pixmaps": 8,
         "pixmap_kB": 4096, "gdi": 12, "bitmaps": 3, "dcs": 3}
BALLOON_HELD = {"windows", "pixmaps", "pixmap_kB", "gdi", "bitmaps", "dcs"}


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


def sample(pid, gui_objects=None):
    rss, fds, threads = watch.proc_figures(pid)
    row = {"rss": rss, "fds": fds, "threads": threads}
    if gui_objects is None:
        x = watch.x_resources(pid)
        row.update({"windows": x.get("windows", -1), "pixmaps": x.get("pixmaps", -1),
                    "pixmap_kB": x.get("pixmap bytes", -1024) // 1024})
        return row
    # Under Wine the X server sees one client per process with no name of ours: the process's
    # own GDI and USER figures say more (tests/windows/GuiObjects.cpp).
    # Tried again after a pause: a process just started may not have its GDI table yet, and
    # Wine's launcher can fail on its own when the machine is busy.
    for _ in range(3):
        counted = subprocess.run(["wine", gui_objects, "RssMobbit.exe"], capture_output=True,
                                 text=True, timeout=60)
        if counted.returncode == 0:
            break
        time.sleep(1)
    else:
        raise RuntimeError(f"gui_objects failed (status {counted.returncode}): "
                           f"{counted.stderr.strip()} {counted.stdout.strip()}")
    fields = dict(part.split("=", 1) for part in counted.stdout.split() if "=" in part)
    for key in ("gdi", "bitmaps", "dcs", "windows"):
        row[key] = int(fields.get(key, -1))
    return row


def start_wine_mascot(args, db, log):
    """The Linux news server on a free loopback port and RssMobbit.exe reading it, as the
    Windows smoke run starts them: (mascot, server)."""
    server = subprocess.Popen([args.newsd, "serve", "--listen", "127.0.0.1:0", "--db", db,
                               "--seed", "--encoding", "sjis", "--access-log"],
                              stdout=subprocess.PIPE,
                              stderr=log, text=True)
    urls = {}
    while "timeline" not in urls:
        line = server.stdout.readline()
        if not line:
            raise RuntimeError("the news server ended before it printed its URLs")
        fields = line.split()
        if len(fields) >= 2:
            urls[fields[0]] = fields[-1]
    # The rest of what the server prints joins the mascot's log; read, it cannot block.
    def copy():
        for line in server.stdout:
            log.write(line.encode())
            log.flush()
    threading.Thread(target=copy, daemon=True).start()
    folder = f"{args.work}/wine-day"
    os.makedirs(folder, exist_ok=True)
    mascot = subprocess.Popen(
        ["wine", os.path.abspath(args.mascot),
         "--news-server", urls["news"].split("02/widjet/rss.php")[0],
         "--blog-feed", urls["blog"], "--timeline-feed", urls["timeline"],
         "--check-interval", str(args.check_interval)], cwd=folder, stdout=log, stderr=log)
    return mascot, server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mascot", required=True)
    parser.add_argument("--newsd", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seconds", type=float, default=3600)
    parser.add_argument("--notice-every", type=float, default=60)
    parser.add_argument("--check-interval", type=int, default=5)
    parser.add_argument("--sample-every", type=float, default=60)
    parser.add_argument("--wine", action="store_true",
                        help="--mascot is RssMobbit.exe, run under Wine with a server of its own")
    parser.add_argument("--gui-objects", help="gui_objects.exe, which counts under --wine")
    args = parser.parse_args()
    if args.wine and not args.gui_objects:
        parser.error("--wine needs --gui-objects")

    print(f"faults: the mascot's long day ({args.seconds:.0f} s, a notice every "
          f"{args.notice_every:.0f} s, checks every {args.check_interval} s)", flush=True)
    db = f"{args.work}/long-day.sqlite"
    env = dict(os.environ, XDG_CONFIG_HOME=f"{args.work}/long-day-config")
    log = open(f"{args.work}/long-day-mascot.log", "wb")
    server = None
    if args.wine:
        mascot, server = start_wine_mascot(args, db, log)
    else:
        mascot = subprocess.Popen([args.mascot, "--demo", "--demo-db", db, "--check-interval",
                                   str(args.check_interval)], env=env, stdout=log, stderr=log)
    counter = args.gui_objects if args.wine else None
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
                row = sample(mascot.pid, counter)
                row["t"] = round(now - started)
                row["kinds"] = len(user.sizes)
                samples.append(row)
                print("  sample " + " ".join(f"{k}={v}" for k, v in row.items()), flush=True)
                next_sample += args.sample_every
            user.act()
            time.sleep(2)
        if mascot.poll() is None:
            row = sample(mascot.pid, counter)
            row["t"] = round(time.monotonic() - started)
            row["kinds"] = len(user.sizes)
            samples.append(row)
    finally:
        for process in (mascot, server):
            if process is None:
                continue
            process.terminate()
            try:
                process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                process.kill()

    print(f"  figures long day: notices/questions added={notices} answered={user.answered} "
          f"balloons closed={user.closed} samples={len(samples)} "
          f"window sizes seen={sorted(user.sizes)}", flush=True)
    if len(samples) >= 4:
        n = len(samples)
        # Settled: the part after the first quarter of the run (the first minutes of an hour).
        settled = samples[n // 4: n // 2 + 1]
        last = samples[-max(1, n // 4):]
        # The first window of a kind (a question's entry box, say) makes the window system set
        # up what it keeps for all of that kind: what balloons hold is judged from the first
        # sample at which every kind of the run had been seen.
        every_kind = next(i for i, s in enumerate(samples) if s["kinds"] == samples[-1]["kinds"])
        first = max(n // 4, every_kind)
        held_settled = samples[first: max(first + 1, (first + n) // 2)]
        for key, slack in ((k, v) for k, v in SLACK.items() if k in samples[0]):
            series = ",".join(str(s[key]) for s in samples)
            if key in BALLOON_HELD and first >= n - len(last):
                print(f"  not judged {key}: a new kind of window came in the last quarter "
                      f"(series {series})", flush=True)
                continue
            # What a balloon holds comes and goes with it, so a sample may fall either side:
            # a leak of those raises the floor. The process's own figures are judged by peak.
            pick = min if key in BALLOON_HELD else max
            early = pick(s[key] for s in (held_settled if key in BALLOON_HELD else settled))
            late = pick(s[key] for s in last)
            ok = late - early <= slack
            print(f"  {'ok  ' if ok else 'FAIL'} {key} flat: {early} -> {late} "
                  f"(slack {slack}) series {series}", flush=True)
            if not ok:
                failures.append(f"{key} grew")
    else:
        failures.append("too few samples")
    # Questions come at random while the mascot stands idle, about one in five minutes of it: in
    # half an hour one is all but certain.
    if user.answered == 0 and args.seconds >= 1800:
        failures.append("no question was answered")
    if failures:
        print(f"faults: the long day failed: {failures}", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
