#!/usr/bin/env python3
"""The news server through real failures under answer load: PostgreSQL stopped and started,
the SQLite disk filled, the server killed or stopped, two servers on one PostgreSQL with one
killed. Prints each run's figures; exits 1 when a run breaks a promise."""

import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import load  # noqa: E402

failures = []
# Recovery is bounded, with slack for a machine shared with other builds; the figure is printed.
RECOVERY_BOUND_S = 10.0


def check(what, ok, detail=""):
    print(f"  {'ok  ' if ok else 'FAIL'} {what}" + (f" ({detail})" if detail else ""), flush=True)
    if not ok:
        failures.append(what)


def figures(name, outcome, counts, tag, **extra):
    t = load.tally(outcome, counts, tag)
    row = " ".join(f"{k}={v}" for k, v in t.items() if k != "examples")
    more = " ".join(f"{k}={v}" for k, v in extra.items())
    print(f"  figures {name}: {row} {more}".rstrip(), flush=True)
    check("every acknowledged answer is stored", t["lost"] == 0, str(t["examples"]))
    check("no answer is stored twice", t["duplicated"] == 0, str(t["examples"]))
    check("no refused answer is stored", t["refused_but_stored"] == 0, str(t["examples"]))
    return t


class Postgres:
    def __init__(self, folder):
        self.folder = folder
        bins = sorted(d for d in os.listdir("/usr/lib/postgresql"))
        self.bin = f"/usr/lib/postgresql/{bins[-1]}/bin"
        self.uri = f"postgresql://newsd@/postgres?host={folder}"

    def _ctl(self, *args):
        owner = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"] \
            if os.getuid() == 0 else []
        subprocess.run(owner + [f"{self.bin}/pg_ctl", "-D", f"{self.folder}/data", *args],
                       check=True, stdout=subprocess.DEVNULL)

    def stop(self, mode):
        self._ctl("-m", mode, "stop")

    def start(self):
        self._ctl("-l", f"{self.folder}/server.log", "-w", "-t", "60", "-o",
                  f"-k {self.folder} -c listen_addresses= -c max_connections=200 -c fsync=off",
                  "start")


def refusals_between(outcome, t0, t1):
    return [r for r in outcome.refused if t0 <= r[3] <= t1]


def pg_restart(args):
    print("faults: PostgreSQL stopped and started under answer load", flush=True)
    pg = Postgres(args.pg_folder)
    server = load.Server(args.newsd, pg.uri, f"{args.work}/pg-restart.log")
    tag = f"pg{os.getpid()}"
    outcome_load = load.Load([server], args.clients, tag)
    slice_s = args.seconds / 5
    downs = []
    time.sleep(slice_s)
    for mode in ("fast", "immediate"):
        stopping = time.monotonic()
        pg.stop(mode)
        down = time.monotonic()
        time.sleep(slice_s)
        # The database may take connections a little before pg_ctl sees it ready.
        starting = time.monotonic()
        pg.start()
        back = time.monotonic()
        downs.append((mode, stopping, down, starting, back))
        time.sleep(slice_s)
    ended = time.monotonic()
    outcome = outcome_load.stop()
    counts = load.stored_answers(args.newsd, pg.uri)
    server.stop(signal.SIGTERM)

    for i, (mode, _, down, starting, back) in enumerate(downs):
        until = downs[i + 1][1] if i + 1 < len(downs) else ended
        away = refusals_between(outcome, down, back)
        wrong = [r for r in away if r[1] != 503 or "Retry-After" not in r[2]]
        acked_away = [a for a in outcome.acked if down < a[1] < starting]
        after = [a[1] for a in outcome.acked if back < a[1] < until]
        first_ok = (after[0] - back) if after else float("inf")
        late = [r[3] for r in outcome.refused if back < r[3] < until]
        last_refusal = (max(late) - back) if late else 0.0
        feeds_away = [f for f in outcome.feeds if down < f[1] < back]
        feeds_bad = [f for f in feeds_away if f[0] not in (200, 304)]
        print(f"  figures {mode} shutdown: refused-while-away={len(away)} "
              f"first-200-after={first_ok:.2f}s last-refusal-after={last_refusal:.2f}s "
              f"feeds-while-away={len(feeds_away)} feeds-failed={len(feeds_bad)}", flush=True)
        check(f"{mode}: posts while the database is away get 503 with Retry-After",
              len(away) > 0 and not wrong, f"{len(wrong)} of {len(away)} otherwise")
        check(f"{mode}: nothing is acknowledged while the database is away", not acked_away,
              f"{len(acked_away)} were")
        check(f"{mode}: feeds are served from the cache while the database is away",
              feeds_away and not feeds_bad, f"{len(feeds_bad)} of {len(feeds_away)} failed")
        check(f"{mode}: answers are stored again within {RECOVERY_BOUND_S:.0f} s",
              max(first_ok, last_refusal) <= RECOVERY_BOUND_S,
              f"{max(first_ok, last_refusal):.2f}s")
    check("no connection broke", not outcome.broken, f"{len(outcome.broken)} broke")
    figures("pg-restart", outcome, counts, tag)


def sqlite_full(args):
    print("faults: the SQLite disk fills under answer load", flush=True)
    disk = f"{args.work}/small-disk"
    os.makedirs(disk, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=32m", "tmpfs", disk], check=True)
    try:
        db = f"{disk}/newsd.sqlite"
        server = load.Server(args.newsd, db, f"{args.work}/sqlite-full.log")
        tag = f"full{os.getpid()}"
        running = load.Load([server], args.clients, tag)
        slice_s = args.seconds / 3
        time.sleep(slice_s)
        # The rest of the disk goes to a file of its own, so space can be given back at once.
        full_at = time.monotonic()
        subprocess.run(["dd", "if=/dev/zero", f"of={disk}/filler", "bs=64k"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(slice_s)
        os.unlink(f"{disk}/filler")
        freed_at = time.monotonic()
        time.sleep(slice_s)
        outcome = running.stop()
        sizes = {name: os.path.getsize(f"{disk}/{name}") for name in os.listdir(disk)}
        server.stop(signal.SIGTERM)
        counts = load.stored_answers(args.newsd, db)
        integrity = subprocess.run(["sqlite3", db, "PRAGMA integrity_check"],
                                   capture_output=True, text=True).stdout.strip()
    finally:
        subprocess.run(["umount", "-l", disk])

    full = refusals_between(outcome, full_at, freed_at)
    wrong = [r for r in full if r[1] != 503 or "Retry-After" not in r[2]]
    after = [a[1] for a in outcome.acked if a[1] > freed_at]
    first_ok = (after[0] - freed_at) if after else float("inf")
    late = [r[3] for r in outcome.refused if r[3] > freed_at]
    last_refusal = (max(late) - freed_at) if late else 0.0
    print(f"  figures disk full: refused-while-full={len(full)} "
          f"first-200-after-space={first_ok:.2f}s last-refusal-after={last_refusal:.2f}s "
          f"integrity={integrity} files={sizes}", flush=True)
    check("posts on a full disk get 503 with Retry-After", full and not wrong,
          f"{len(wrong)} of {len(full)} otherwise")
    check("the database file is not corrupted", integrity == "ok", integrity)
    check(f"answers are stored again within {RECOVERY_BOUND_S:.0f} s of space returning",
          max(first_ok, last_refusal) <= RECOVERY_BOUND_S, f"{max(first_ok, last_refusal):.2f}s")
    check("no connection broke", not outcome.broken, f"{len(outcome.broken)} broke")
    figures("sqlite-full", outcome, counts, tag)


def killed(args):
    print("faults: the server killed (SIGKILL) and stopped (SIGTERM) under answer load",
          flush=True)
    db = f"{args.work}/killed.sqlite"
    tag = f"kill{os.getpid()}"
    server = load.Server(args.newsd, db, f"{args.work}/killed.log")
    running = load.Load([server], args.clients, tag)
    time.sleep(args.seconds / 3)
    server.proc.kill()
    server.proc.wait()
    killed_at = time.monotonic()
    # The next server takes the same port, so the clients carry on against it.
    listen = f"127.0.0.1:{server.port}"
    time.sleep(0.5)
    again = load.Server(args.newsd, db, f"{args.work}/killed.log", listen=listen)
    back = time.monotonic()
    time.sleep(args.seconds / 3)
    # SIGTERM while the load goes on: the server drains what it took and exits 0.
    status = again.stop(signal.SIGTERM)
    stopped_at = time.monotonic()
    time.sleep(0.5)
    outcome = running.stop()
    counts = load.stored_answers(args.newsd, db)
    after = [a[1] for a in outcome.acked if a[1] > back]
    first_ok = (after[0] - back) if after else float("inf")
    acked_after_stop = [a for a in outcome.acked if a[1] > stopped_at + 0.1]
    print(f"  figures restart after SIGKILL: first-200-after-start={first_ok:.2f}s "
          f"restart-took={back - killed_at:.2f}s sigterm-exit={status}", flush=True)
    check("the restarted server takes answers", first_ok <= RECOVERY_BOUND_S, f"{first_ok:.2f}s")
    check("SIGTERM ends the server with status 0", status == 0, str(status))
    check("nothing is acknowledged after the server stopped", not acked_after_stop)
    figures("killed", outcome, counts, tag)


def two_servers(args):
    print("faults: two servers on one PostgreSQL, one killed under answer load", flush=True)
    pg = Postgres(args.pg_folder)
    first = load.Server(args.newsd, pg.uri, f"{args.work}/two-a.log")
    second = load.Server(args.newsd, pg.uri, f"{args.work}/two-b.log")
    tag = f"two{os.getpid()}"
    running = load.Load([first, second], args.clients, tag)
    time.sleep(args.seconds / 2)
    first.proc.kill()
    first.proc.wait()
    killed_at = time.monotonic()
    time.sleep(args.seconds / 2)
    outcome = running.stop()
    second.stop(signal.SIGTERM)
    counts = load.stored_answers(args.newsd, pg.uri)
    survivor_acked = [a for a in outcome.acked if a[2] is second and a[1] > killed_at]
    survivor_refused = [r for r in outcome.refused if r[3] > killed_at]
    survivor_feeds = [f for f in outcome.feeds if f[2] is second and f[1] > killed_at]
    print(f"  figures survivor: acknowledged-after-kill={len(survivor_acked)} "
          f"refused-after-kill={len(survivor_refused)} feeds-after-kill={len(survivor_feeds)}",
          flush=True)
    check("the other server goes on storing", len(survivor_acked) > 0)
    check("the other server refuses nothing", not survivor_refused)
    check("the other server goes on serving feeds",
          survivor_feeds and all(f[0] in (200, 304) for f in survivor_feeds))
    figures("two-servers", outcome, counts, tag)


RUNS = {"pg-restart": pg_restart, "sqlite-full": sqlite_full, "killed": killed,
        "two-servers": two_servers}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--newsd", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--pg-folder", required=True)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--clients", type=int, default=16)
    parser.add_argument("runs", nargs="*", default=list(RUNS))
    args = parser.parse_args()
    for name in args.runs:
        started = time.monotonic()
        try:
            RUNS[name](args)
        except Exception as error:  # a run that cannot finish is a failure, reported as such
            check(f"{name} ran to its end", False, repr(error))
        print(f"  {name} took {time.monotonic() - started:.1f}s", flush=True)
    if failures:
        print(f"faults: {len(failures)} failed: {failures}", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
