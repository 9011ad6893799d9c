"""Runs a command and measures it: wall time, and the user-space
instructions of the command and its children when `perf` can count them."""

import os
import shutil
import statistics
import subprocess
import tempfile
import time


def perf_works():
    if not shutil.which("perf"):
        return False
    r = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", "true"],
                       capture_output=True, text=True)
    return r.returncode == 0 and "instructions" in r.stderr and "<not" not in r.stderr


class Runner:
    def __init__(self, env=None):
        self.count = perf_works()
        self.env = dict(os.environ, CARGO_TERM_COLOR="never", **(env or {}))

    def run(self, cmd, cwd=None, env=None, count=True):
        """(seconds, instructions or None); raises with the output on failure."""
        full_env = dict(self.env, **(env or {}))
        count = count and self.count
        with tempfile.NamedTemporaryFile("r", suffix=".perf") as out:
            wrapped = (["perf", "stat", "-x,", "-e", "instructions:u", "-o", out.name, "--"]
                       + cmd if count else cmd)
            start = time.perf_counter()
            r = subprocess.run(wrapped, cwd=cwd, env=full_env, capture_output=True, text=True)
            seconds = time.perf_counter() - start
            if r.returncode != 0:
                raise RuntimeError(f"{' '.join(cmd)} failed in {cwd}:\n{r.stdout}{r.stderr}")
            return seconds, self._instructions(out.read()) if count else None

    @staticmethod
    def _instructions(report):
        for line in report.splitlines():
            fields = line.split(",")
            if len(fields) > 2 and fields[2].startswith("instructions") and fields[0].isdigit():
                return int(fields[0])
        return None


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None
