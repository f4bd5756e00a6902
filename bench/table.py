#!/usr/bin/env python3
"""Prints a run of vokatel_bench (its JSON) as the README's table: each
operation's median time with its range over the rounds, its ratio to the
floor measured in the same rounds, to the command doing the same work, and
its peak memory growth against the input file."""
import json
import sys


def fmt(ms):
    if ms < 0.1:
        return f"{ms:.3f}"
    if ms < 10:
        return f"{ms:.1f}"
    return f"{ms:.0f}"


def span(f, unit=""):
    return f"{fmt(f['median'])}{unit} ({fmt(f['min'])}–{fmt(f['max'])})"


def ratio(f):
    return f"{f['median']:.2f} ({f['min']:.2f}–{f['max']:.2f})"


def main(path):
    run = json.load(open(path))
    print(f"Medians over {run['rounds']} rounds, range in brackets.\n")
    print("| operation | size | time ms | × floor | × command | peak growth |")
    print("|---|---|---|---|---|---|")
    for r in run["rows"]:
        commands = "; ".join(f"{ratio(c['ratio'])} × {c['name']}" for c in r["commands"]) or "–"
        peak = (f"{r['peakMb']:.1f} MB = {r['peakRatio']:.2f} × input"
                if "peakMb" in r else "–")
        print(f"| {r['operation']} | {r['size']} | {span(r['ms'])} | "
              f"{ratio(r['floorRatio'])} × {r['floor']} ({fmt(r['floorMs']['median'])} ms) | "
              f"{commands} | {peak} |")


if __name__ == "__main__":
    main(sys.argv[1])
