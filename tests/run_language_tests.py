#!/usr/bin/env python3
"""Runs Vorn programs, compiled (-n) and interpreted (-i), and checks them against their own comments.

    | expect: TEXT          the next line of standard output
    | expect-match: REGEX   the next line of standard output, as a pattern for the whole line
    | expect-error: TEXT    standard error contains this
    | input: LINE           a line of standard input (which is otherwise empty)
    | status: N             the exit status (otherwise 0)
    | only: -n  or  -i      run in this mode alone
    | needs: display        run under a private X server

A program runs in an empty private folder, with a copy of the `fixtures` folder that lies beside it.
$VORN names the executable; the default is the release build. With VORN_GC_STRESS set, a run that made no
collection fails, for then the stress has not reached the program.
"""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from sandbox import SOURCE_DIR, Sandbox, vorn_command

MODES = ("-n", "-i")
UNDER_STRESS = "VORN_GC_STRESS" in os.environ
TIME_LIMIT = 240 if UNDER_STRESS else 60
# Vorn's characters are bytes, and this encoding keeps every one of them as it is.
ENCODING = "latin-1"
DIRECTIVE = re.compile(r"\| (expect|expect-match|expect-error|input|status|only|needs):(?: (.*))?$")


class Program:
    def __init__(self, path):
        self.path = path
        self.output = []  # strings and compiled patterns
        self.errors = []
        self.input = ""
        self.status = 0
        self.modes = MODES
        self.display = False
        for line in path.read_text(ENCODING).split("\n"):
            if found := DIRECTIVE.search(line):
                self._take_directive(found[1], found[2] or "")

    def _take_directive(self, name, text):
        if name == "expect":
            self.output.append(text)
        elif name == "expect-match":
            self.output.append(re.compile(text))
        elif name == "expect-error":
            self.errors.append(text)
        elif name == "input":
            self.input += text + "\n"
        elif name == "status":
            self.status = int(text)
        elif name == "only" and text in MODES:
            self.modes = (text,)
        elif name == "needs" and text == "display":
            self.display = True
        else:
            sys.exit(f"{self.path}: cannot understand '{name}: {text}'")

    def check(self, mode):
        """Runs the program and answers the lines of a complaint, none when all is well."""
        if not self.output and not self.errors:
            return ["the program expects nothing"]
        try:
            result = self._run(mode)
        except subprocess.TimeoutExpired as expired:
            return [f"still running after {TIME_LIMIT} s", *lines_of(expired.stdout or b"")[-10:]]
        complaints = self._output_differences(lines_of(result.stdout))
        errors = result.stderr.decode(ENCODING)
        complaints += [f"standard error lacks: {text}" for text in self.errors if text not in errors]
        if result.returncode != self.status:
            complaints.append(f"exit status {result.returncode}, expected {self.status}")
        if UNDER_STRESS and not result.collections:
            complaints.append("no collection under stress")
        if complaints:
            complaints += ["stderr: " + line for line in lines_of(result.stderr)[:40]]
        return complaints

    def _run(self, mode):
        with Sandbox(self.display) as sandbox:
            fixtures = self.path.parent / "fixtures"
            if fixtures.is_dir():
                shutil.copytree(fixtures, sandbox.home / "fixtures")
            # The run time leaves its count of collections beside the program's folder, not in its output.
            count_file = sandbox.home.parent / "collections"
            environment = {**sandbox.environment, "VORN_GC_COUNT": str(count_file)}
            result = subprocess.run(
                [*vorn_command(), mode, "-main", self.path.resolve()], input=self.input.encode(ENCODING),
                capture_output=True, cwd=sandbox.home, env=environment, timeout=TIME_LIMIT)
            result.collections = int(count_file.read_text()) if count_file.exists() else 0
            return result

    def _output_differences(self, actual):
        def as_text(index, line):
            if isinstance(line, str):
                return line
            matches = index < len(actual) and line.fullmatch(actual[index])
            return actual[index] if matches else f"<a line matching {line.pattern}>"

        expected = [as_text(index, line) for index, line in enumerate(self.output)]
        return list(difflib.unified_diff(expected, actual, "expected", "actual", lineterm="", n=2))


def lines_of(data):
    return data.decode(ENCODING).removesuffix("\n").split("\n") if data else []


def find_programs(path):
    if not path.is_dir():
        return [path]
    return [file for file in sorted(path.rglob("*.vorn")) if "fixtures" not in file.relative_to(path).parts]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("paths", nargs="*", type=Path, default=[SOURCE_DIR / "tests" / "language"],
                        metavar="FILE-OR-FOLDER")
    parser.add_argument("-n", dest="modes", action="append_const", const="-n", help="compiled only")
    parser.add_argument("-i", dest="modes", action="append_const", const="-i", help="interpreted only")
    options = parser.parse_args()

    programs = [Program(file) for path in options.paths for file in find_programs(path)]
    runs = [(program, mode) for program in programs for mode in program.modes if mode in (options.modes or MODES)]
    failures = 0
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        for (program, mode), complaints in zip(runs, pool.map(lambda run: run[0].check(run[1]), runs)):
            if complaints:
                failures += 1
                print(f"FAILED {program.path} {mode}", *complaints, sep="\n    ", flush=True)
    print(f"{len(runs) - failures} passed, {failures} failed")
    return 1 if failures or not runs else 0


if __name__ == "__main__":
    sys.exit(main())
