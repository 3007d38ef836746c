# Sourced by the measurements: what /proc says of a process, with public tools only.
# CPU time, user and system, in clock ticks (getconf CLK_TCK a second).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
# Time on a CPU in nanoseconds, summed over the threads alive now (the scheduler's own count):
# an idle program runs for a few ticks a minute, too few to tell two programs apart.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n}'; }
# Context switches of every thread of the process, voluntary and involuntary: each is a thread
# woken or preempted.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '$1 ~ /^(voluntary|nonvoluntary)_ctxt_switches:$/ {n += $2} END {print n + 0}'
}
# A field of /proc/PID/status in kB (VmRSS, VmHWM...).
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status" 2>/dev/null; }
