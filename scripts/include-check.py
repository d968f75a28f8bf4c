#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Checks the one rule of the layers over every '#include "..."' line: no
# include points up a layer, no file reaches itself through others, and no
# unit (a .h with its .cpp) does either, since a .cpp that includes a header
# whose .cpp includes it back ties the two classes as tightly as a circle of
# headers. Prints what it finds; exits 1 if anything.
import os
import re
import sys

LAYERS = ["calc", "toolkit/base", "toolkit/grid", "toolkit/form", "toolkit/access",
          "toolkit/desktop", "toolkit/shell", "ui", "app"]
FOLDERS = ("calc", "toolkit", "ui", "app", "tests", "bench")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
graph = {}
for top in FOLDERS:
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(folder, name), root)
                with open(os.path.join(root, path), errors="replace") as source:
                    graph[path] = [m.group(1) for m in map(INCLUDE.match, source) if m]


def layer(path):
    found = [k for k in LAYERS if path.startswith(k + "/")]
    return LAYERS.index(max(found, key=len)) if found else None


def reaches_itself(edges, start):
    seen, stack = set(), list(edges.get(start, ()))
    while stack:
        node = stack.pop()
        if node == start:
            return True
        if node not in seen:
            seen.add(node)
            stack.extend(edges.get(node, ()))
    return False


files = {f: [d for d in deps if d in graph] for f, deps in graph.items()}
units = {}
for f, deps in files.items():
    unit = os.path.splitext(f)[0]
    units.setdefault(unit, set()).update(os.path.splitext(d)[0] for d in deps
                                         if os.path.splitext(d)[0] != unit)

faults = []
faults += [f"{f} includes {d}, a layer above it" for f, deps in files.items() for d in deps
           if layer(f) is not None and layer(d) is not None and layer(d) > layer(f)]
faults += [f"{f} includes itself through others" for f in sorted(files) if reaches_itself(files, f)]
faults += [f"{u} (.h and .cpp) reaches itself through others" for u in sorted(units)
           if reaches_itself(units, u)]
for fault in faults:
    print(fault)
print(f"includes: {len(files)} files, {sum(map(len, files.values()))} includes, "
      f"{len(faults)} faults")
sys.exit(1 if faults else 0)
