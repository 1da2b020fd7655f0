#!/usr/bin/env python3
"""Writes the start-up's functions as the optimised program names them.

Usage: order_from_calls.py RECORDED_PROGRAM OPTIMISED_PROGRAM CALLS > app/startup_functions.txt

CALLS holds the offsets (hexadecimal, one a line) that the recorder marked in RECORDED_PROGRAM.
The recorded tree keeps an out-of-line copy of every function it marks, so its list names
thousands that the optimised program has inlined: only the names that program defines are kept,
with the copies the compiler derived from them (.constprop, .isra, .part), in the recorded
program's order.
"""
import re
import subprocess
import sys

CLONE = re.compile(r"^(.*?)((\.(constprop|isra|part)\.\d+)+)$")


def functions(program):
    """(address, name) of every function the program defines."""
    out = subprocess.run(["nm", "--defined-only", program], check=True, capture_output=True,
                         text=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            yield int(fields[0], 16), fields[2]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    recorded, optimised, calls = sys.argv[1:]
    names_at = {}
    for address, name in functions(recorded):
        names_at.setdefault(address, []).append(name)
    derived = {}
    for _, name in functions(optimised):
        if name.endswith(".cold"):
            continue  # placed with its function's cold section
        match = CLONE.match(name)
        derived.setdefault(match.group(1) if match else name, set()).add(name)
    with open(calls) as f:
        marked = sorted({int(line, 16) for line in f if line.strip()})
    written = set()
    for address in marked:
        for name in names_at.get(address, []):
            for kept in sorted(derived.get(name, ())):
                if kept not in written:
                    written.add(kept)
                    print(kept)


if __name__ == "__main__":
    main()
