# SPDX-License-Identifier: MIT
"""Sums up the rounds of startup.sh: means and medians over all runs of each
program, and the ratios of the program to the bare window (the target), and,
for insight, to the bare window with one label (what any window with text costs)."""

import statistics
import sys

NAMES = ("Dijagonale", "bare_window", "bare_window_text", "stock_controls")


def main():
    work, rounds = sys.argv[1], int(sys.argv[2])
    wall = {n: [] for n in NAMES}
    cpu = {n: [] for n in NAMES}
    for n in NAMES:
        with open(f"{work}/{n}.times") as f:
            for line in f:
                shown_ms, closed_ms, cpu_ms = (float(v) for v in line.split())
                wall[n].append((shown_ms + closed_ms) / 1000)
                cpu[n].append(cpu_ms / 1000)
    rss = {}
    for n in NAMES:
        with open(f"{work}/{n}.rss") as f:
            rss[n] = statistics.median(int(v) for v in f.read().split())

    median = {n: statistics.median(v) for n, v in wall.items()}
    mean = {n: statistics.mean(v) for n, v in wall.items()}
    cpu_mean = {n: statistics.mean(v) for n, v in cpu.items()}

    def ratio(values, baseline="bare_window"):
        return values["Dijagonale"] / values[baseline]

    print()
    print(f"start, window shown, close, exit: {len(wall['Dijagonale'])} runs each, "
          f"{rounds} alternating rounds")
    for n in NAMES:
        print(f"  {n:16} wall median {median[n] * 1000:6.1f} ms  mean {mean[n] * 1000:6.1f} ms  "
              f"cpu {cpu_mean[n] * 1000:6.1f} ms  peak RSS {rss[n]:6.0f} KiB")
    print(f"ratio wall (median):  {ratio(median):.3f}  (target <= 1.15)")
    print(f"ratio wall (mean):    {ratio(mean):.3f}")
    print(f"ratio cpu (user+sys): {ratio(cpu_mean):.3f}")
    print(f"ratio peak memory:    {ratio(rss):.3f}  (target <= 1.15)")
    print(f"against bare_window_text: wall (median) {ratio(median, 'bare_window_text'):.3f}, "
          f"cpu {ratio(cpu_mean, 'bare_window_text'):.3f}, "
          f"peak memory {ratio(rss, 'bare_window_text'):.3f}")
    print(f"against stock_controls:   wall (median) {ratio(median, 'stock_controls'):.3f}, "
          f"cpu {ratio(cpu_mean, 'stock_controls'):.3f}, "
          f"peak memory {ratio(rss, 'stock_controls'):.3f}")
    print(f"stock_controls against bare_window: wall (median) "
          f"{median['stock_controls'] / median['bare_window']:.3f}, "
          f"peak memory {rss['stock_controls'] / rss['bare_window']:.3f}")


if __name__ == "__main__":
    main()
