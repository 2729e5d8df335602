#!/usr/bin/env python3
"""Processor time of `lirvane-gif info` on a small file against a plain C
program that decodes the same file with giflib (bench/GiflibInfo.c), each run
many times in turn; prints the medians, their ratio and the goal (one-file runs within 1.2x).

  bench/tool_startup.py build/bench/tools/gif/lirvane-gif build/bench/bench/giflib_info FILE.gif [RUNS]
"""
import os
import statistics
import subprocess
import sys


def cpu_seconds(command):
    """User and system time of one run, as the kernel counts them for the child."""
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"tool_startup: {' '.join(command)} failed")
    return usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    tool, peer, picture = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 50
    ours, theirs = [], []
    for _ in range(runs):
        ours.append(cpu_seconds([tool, "info", picture]))
        theirs.append(cpu_seconds([peer, picture]))
    a, b = statistics.median(ours) * 1e3, statistics.median(theirs) * 1e3
    ratio = a / b if b > 0 else float("inf")
    print(f"{'program':<24} {'median ms':>10} (processor time, {runs} runs each, in turn)")
    print(f"{'lirvane-gif info':<24} {a:10.2f}")
    print(f"{'giflib plain C':<24} {b:10.2f}")
    print(f"ratio {ratio:.2f}x; goal at most 1.2x: {'met' if ratio <= 1.2 else 'NOT MET'}")
    return 0 if ratio <= 1.2 else 3


if __name__ == "__main__":
    sys.exit(main())
