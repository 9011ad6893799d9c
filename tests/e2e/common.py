"""What the end-to-end runners share: running cargo, reading the
compiler's JSON diagnostics, and reporting the checks."""

import json
import os
import subprocess


def cargo(args, cwd, target, extra_env=None):
    env = dict(os.environ, CARGO_TARGET_DIR=str(target))
    env.update(extra_env or {})
    return subprocess.run(["cargo", *args], cwd=cwd, env=env, capture_output=True, text=True)


def diagnostics(stdout):
    """The compiler's diagnostics among cargo's `--message-format=json` lines."""
    for line in stdout.splitlines():
        try:
            msg = json.loads(line)
        except json.JSONDecodeError:
            continue
        if msg.get("reason") == "compiler-message":
            yield msg["message"]


def report(results):
    """Prints each (name, problem or None) as it comes and the totals;
    returns the exit status."""
    passed = failed = 0
    for name, problem in results:
        if problem:
            failed += 1
            print(f"FAIL {name}\n     {problem}", flush=True)
        else:
            passed += 1
            print(f"ok   {name}", flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0
