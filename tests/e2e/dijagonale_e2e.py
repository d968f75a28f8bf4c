# SPDX-License-Identifier: MIT
"""Runs one end-to-end case of Dijagonale: the real binary on a real X server,
driven by keys and clicks, read over AT-SPI. The cases are listed in cases.txt,
each with its file and how it starts the program; their steps are in the
cases_*.py files, the means of driving in driver.py.
Usage: dijagonale_e2e.py BINARY CASE   or   dijagonale_e2e.py --list"""

import importlib
import os
import shlex
import subprocess
import sys
from dataclasses import dataclass

from driver import E2EFailure, Start, check, started

HERE = os.path.dirname(os.path.abspath(__file__))
CASE_LIST = os.path.join(HERE, "cases.txt")


@dataclass
class Case:
    name: str
    file: str
    start: Start

    def function(self):
        module = importlib.import_module(os.path.splitext(self.file)[0])
        return getattr(module, f"case_{self.name}")


def read_cases(path=CASE_LIST):
    """The cases of the list by name, in its order. A case function in a listed
    file that the list leaves out is an error too: it would never run."""
    cases = {}
    with open(path) as listing:
        for number, line in enumerate(listing, 1):
            if not line.strip() or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            try:
                name, file, *words = shlex.split(line)
                start = Start.parse(words)
            except ValueError as error:
                raise E2EFailure(f"{where}: {error}")
            if name in cases:
                raise E2EFailure(f"{where}: {name} is listed twice")
            if not os.path.exists(os.path.join(HERE, file)):
                raise E2EFailure(f"{where}: no file {file}")
            cases[name] = Case(name, file, start)
    listed = {(case.file, case.name) for case in cases.values()}
    for file in sorted({file for file, _ in listed}):
        module = importlib.import_module(os.path.splitext(file)[0])
        unlisted = [n[len("case_"):] for n in vars(module)
                    if n.startswith("case_") and (file, n[len("case_"):]) not in listed]
        if unlisted:
            raise E2EFailure(f"{path}: {file} has cases it does not list: {', '.join(unlisted)}")
    return cases


def run_case(binary, case):
    function = case.function()
    if case.start.display == "none":
        function(binary)
        return
    with started(binary, case.start) as p:
        function(p)
        if p.running():
            check(p.alert() is None, "an error box is still open at the end")


def main():
    try:
        cases = read_cases()
    except E2EFailure as failure:
        print(f"the case list: {failure}", file=sys.stderr)
        return 2
    if sys.argv[1:] == ["--list"]:
        print("\n".join(cases))
        return 0
    if len(sys.argv) != 3 or sys.argv[2] not in cases:
        print(f"usage: {sys.argv[0]} BINARY CASE; cases: {', '.join(cases)}", file=sys.stderr)
        return 2
    binary, name = sys.argv[1], sys.argv[2]
    try:
        run_case(binary, cases[name])
        print(f"{name}: passed")
        return 0
    except (E2EFailure, subprocess.TimeoutExpired) as failure:
        print(f"{name}: FAILED: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
