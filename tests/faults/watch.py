"""What a long or faulty run watches of the mascot from outside the process: how soon its
user-interface thread answers the user (a thread stuck in a read answers late), and its resident
memory, descriptors, threads and X resources."""

import os
import re
import subprocess
import time



def proc_figures(pid):
    """(resident kB, open descriptors, threads) of a process."""
    rss = threads = 0
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
            elif line.startswith("Threads:"):
                threads = int(line.split()[1])
    return rss, len(os.listdir(f"/proc/{pid}/fd")), threads


def x_resources(pid, name="rssmobbit"):
    """{field: count} of what the process holds in the X server (windows, pixmaps, ...) as
    xrestop counts it, or {} when it is not found. The X server does not always know a local
    client's process, so a client named after the program counts too (Qt names its first
    window after the program)."""
    try:
        text = subprocess.run(["xrestop", "-b", "-m", "1"], capture_output=True, text=True,
                              timeout=20).stdout
    except (OSError, subprocess.TimeoutExpired):
        return {}
    totals = {}
    mine = False
    for line in text.splitlines():
        header = re.match(r"^\d+ - (.*) \( PID:\s*(\S*)\s*\):", line)
        if header:
            mine = header.group(2) == str(pid) or name in header.group(1)
            continue
        if mine and ":" in line:
            key, value = (part.strip() for part in line.split(":", 1))
            number = value.lstrip("~").split()[0] if value else ""
            if number.isdigit():
                totals[key] = totals.get(key, 0) + int(number)
    return totals


class LoopProbe:
    """How long the user-interface thread's event loop went without coming back to wait: the
    thread is traced (strace, its waits only), and the time between one wait of its loop and
    the next is work done on that thread. A read or post done there, or anything else that
    holds it, shows as a long stint, and the 33 ms tick is late by as much."""

    def __init__(self, pid, log_path):
        self.log_path = log_path
        # The main thread only (its id is the process's): the workers' waits are theirs.
        self.proc = subprocess.Popen(["strace", "-p", str(pid), "-e", "trace=poll,ppoll",
                                      "-ttt", "-T", "-o", log_path],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        if self.proc.poll() is not None:
            raise RuntimeError("strace could not trace the mascot")

    def _waits(self):
        """(entry, exit, descriptor set) of each finished wait."""
        waits = []
        with open(self.log_path) as log:
            for line in log:
                match = re.match(r"(\d+\.\d+) p?poll\(\[(.*?)\],.*<(\d+\.\d+)>$", line.strip())
                if match:
                    entry = float(match.group(1))
                    fds = tuple(re.findall(r"fd=(\d+)", match.group(2)))
                    waits.append((entry, entry + float(match.group(3)), fds))
        return waits

    def worst_since(self, since):
        """The longest stint of work between two waits of the loop after `since` (time.time()),
        and how many stints there were."""
        waits = self._waits()
        if not waits:
            return None, 0
        # The loop's waits watch several descriptors (its wake-up, the X connection, ...), and
        # its wake-up is in every one of them: the descriptor found most often in such waits.
        # The X library's own waits for the server watch the X connection alone, and a read
        # done on the thread would watch its socket.
        counts = {}
        for _, _, fds in waits:
            if len(fds) > 1:
                for fd in fds:
                    counts[fd] = counts.get(fd, 0) + 1
        if not counts:
            return None, 0
        wake = max(counts, key=counts.get)
        ends = [(entry, leave) for entry, leave, fds in waits if len(fds) > 1 and wake in fds]
        stints = [b[0] - a[1] for a, b in zip(ends, ends[1:]) if a[1] >= since]
        return (max(stints) if stints else None), len(stints)

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


