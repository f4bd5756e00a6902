#!/usr/bin/env python3
"""Prints the benchmark run as a table: each operation, its size, its time per
run and its ratio to the reference command timed on the same data."""
import json
import sys

# Operation -> the reference it is compared with; "search" uses the grep of
# the same pattern.
REFERENCE = {
    "OpenBook": "cp_book",
    "SearchBooks": "grep_c",
    "DeleteNames+CompactBook": "cp_book",
    "TransferBook_empty": "cp_book",
    "TransferBook_duplicates": "cp_book",
    "RestoreBook": "cp_book",
    "ImportBook": "cp_import",
    "ListBook_block": "cp_book",
    "ListBook_oneline": "cp_book",
    "ListBook_pages": "cp_book",
    "SortLogByName": "sort_f",
    "PrintLog_pages": "cp_log",
    "SplitAtDay": "cp_appt",
    "StoreDay": "cp_appt",
    "FindText": "grep_c_appt",
    "HelpTopicList": "grep_c_help",
    "StartUp_four_full_books": "qt_window",
    "StartUp_in_process": "qt_window_in_process",
}
# Further references an operation is also shown against, one row each.
ALSO = {"StartUp_four_full_books": ["qt_window_text"]}
PATTERNS = ["Miller (names)", "Springfield (cities)", "Zebulon (names)"]


def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def main(path):
    runs = json.load(open(path))["benchmarks"]
    refs = {}
    ops = []
    for b in runs:
        kind, _, rest = b["name"].partition(":")
        name, *args = rest.split("/")
        if kind == "Ref":
            refs[(name, tuple(args))] = b
        else:
            ops.append((name, args, b))
    print(f"{'operation':<34} {'size':>8} {'time ms':>10} {'per 1k ms':>10} "
          f"{'reference':>14} {'ref ms':>8} {'ratio':>7} {'peak/file':>9}")
    for name, args, b in ops:
        ref = REFERENCE.get(name)
        size = args[0] if args else ""
        label = name
        if name == "SearchBooks":
            label += " " + PATTERNS[int(args[1])]
        t = ms(b)
        per = f"{t * 1000 / int(size):10.2f}" if size else " " * 10
        peak = b.get("peak_over_idle_x_file")
        peak = f"{peak:9.2f}" if peak is not None else ""
        for ref in [ref] + ALSO.get(name, []):
            r = refs.get((ref, tuple(args)))
            rt = ms(r) if r else float("nan")
            print(f"{label:<34} {size:>8} {t:10.2f} {per} {ref or '-':>14} {rt:8.2f} "
                  f"{t / rt:7.1f} {peak}")


if __name__ == "__main__":
    main(sys.argv[1])
