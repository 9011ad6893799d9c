#!/usr/bin/env python3
"""Hostile shapes through the real compiler.

Generates fixture crates of shapes that a user could write or generate
(very long functions and arguments, thousands of attributes, a long
non-ASCII NAME), builds them and the committed `invisible` crate with
cargo, and checks that each comes back as a normal expansion or as the one
expected compile error, never as a crash or a panic. Then builds the macro
with each internal failure forced, and checks that the compiler reports a
failed expansion with the core's reason instead of crashing.

The target directory is target/e2e-hostile, or $TVX_HOSTILE_TARGET.
"""

import os
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent))

import common  # noqa: E402 (after the path is set)

ROOT = HERE.parents[2]
TARGET = Path(os.environ.get("TVX_HOSTILE_TARGET", ROOT / "target" / "e2e-hostile")).resolve()
CASES = TARGET / "cases"

CRASH_SIGNS = ("SIGSEGV", "SIGABRT", "SIGBUS", "SIGILL", "signal:", "has overflowed its stack",
               "internal compiler error", "proc macro panicked", "aborted", "core dumped",
               "terminate called")


def cargo(args, cwd, target=TARGET, extra_env=None):
    return common.cargo(args, cwd, target, extra_env)


def write_crate(name, source):
    crate = CASES / name
    (crate / "src").mkdir(parents=True, exist_ok=True)
    (crate / "Cargo.toml").write_text(
        f'[package]\nname = "hostile-{name}"\nversion = "0.1.0"\nedition = "2021"\n'
        f'[dependencies]\ntavrix-macros = {{ path = "{ROOT}" }}\n[workspace]\n')
    (crate / "src" / "lib.rs").write_text(source, encoding="utf-8")
    return crate


def errors(stdout):
    """The compiler's error diagnostics as (message, primary span bytes)."""
    found = []
    for d in common.diagnostics(stdout):
        if d["level"] not in ("error", "error: internal compiler error"):
            continue
        if d["message"].startswith("aborting due to"):
            continue
        spans = [(s["byte_start"], s["byte_end"]) for s in d["spans"] if s["is_primary"]]
        found.append((d["message"], spans[0] if spans else None))
    return found


def crashed(result):
    text = result.stdout + result.stderr
    return next((sign for sign in CRASH_SIGNS if sign in text), None)


def check(name, source, expect_error=None, at=None):
    """Checks one generated crate: builds cleanly, or gives exactly the one
    error `expect_error`, starting at byte `at` of the source."""
    crate = write_crate(name, source)
    result = cargo(["check", "--quiet", "--message-format=json"], crate)
    sign = crashed(result)
    if sign:
        return f"the compiler reports {sign!r}:\n{result.stderr[-2000:]}"
    found = errors(result.stdout)
    if expect_error is None:
        if result.returncode == 0 and not found:
            return None
        return f"expected a normal expansion, got {found[:3]} {result.stderr[-1000:]}"
    if len(found) != 1 or found[0][0] != expect_error:
        return f"expected the one error {expect_error!r}, got {found[:3]}"
    span = found[0][1]
    if at is not None and (span is None or span[0] != at):
        return f"the error stands at {span}, not at byte {at}"
    return None


def expanded(name):
    crate = CASES / name
    result = cargo(["rustc", "--quiet", "--lib", "--", "-Zunpretty=expanded"], crate,
                   extra_env={"RUSTC_BOOTSTRAP": "1"})
    return result.stdout


def doc_line(name):
    return f"This corresponds to [`{name}`](https://www.tavrix.org/docs/manmaster/man3/{name}.html)."


HEADER = "use tavrix_macros::corresponds;\n"


def long_function():
    # `[0, 0, ...]` of 499,988 elements: with the rest, about 1,000,000 tokens.
    n = 499_988
    body = ", ".join(["0"] * n)
    source = (HEADER + "#[corresponds(abc)]\n"
              f"pub fn long() -> usize {{ let a: [u8; {n}] = [{body}]; a.len() }}\n")
    return check("function-1m-tokens", source)


def long_argument():
    words = " ".join(["abc"] * 100_000)
    source = HEADER + f"#[corresponds({words})]\npub fn f() {{}}\n"
    second = source.index("abc abc") + 4  # the first token after the identifier
    return check("argument-100k-tokens", source, "unexpected token", second)


def many_attributes():
    attrs = "#[allow(dead_code)]\n" * 10_000
    source = HEADER + "#[corresponds(abc)]\n" + attrs + "fn f() {}\n"
    problem = check("attributes-10k", source)
    if problem:
        return problem
    text = expanded("attributes-10k")
    last_allow = text.rfind("#[allow(dead_code)]")
    added = text.find(doc_line("abc"))
    if text.count("#[allow(dead_code)]") != 10_000 or not 0 <= last_allow < added:
        return "the documentation does not follow the 10,000 attributes"
    return None


def long_nonascii_name():
    name = "ö" * 1000
    source = HEADER + f"#[corresponds({name})]\npub fn f() {{}}\n"
    problem = check("nonascii-name-1000", source)
    if problem:
        return problem
    text = expanded("nonascii-name-1000")
    # The printer may break the line after `=`.
    flat = " ".join(text.split())
    if f'#[doc = "{doc_line(name)}"]' not in flat or f'#[doc(alias = "{name}")]' not in flat:
        return "the documentation for the long name is missing"
    return None


def invisible_groups():
    result = cargo(["test", "--quiet"], HERE / "invisible")
    sign = crashed(result)
    if sign:
        return f"the compiler reports {sign!r}:\n{result.stderr[-2000:]}"
    if result.returncode != 0:
        return (result.stdout + result.stderr)[-3000:]
    return None


# Each forced failure of the core, and the reason that the compiler shows.
FAULTS = [
    (1, "out of memory"),
    (2, "internal error"),
    (3, "cannot map a stack for the core"),
    (4, "the item is nested too deeply to be read"),
]


def forced_failure(fault, reason):
    source = HEADER + "#[corresponds(abc)]\npub fn f(x: u8) -> u8 { x }\n"
    crate = write_crate(f"fault-{fault}", source)
    flags = os.environ.get("HOST_CXXFLAGS", "")
    result = cargo(["check", "--quiet", "--message-format=json"], crate,
                   target=TARGET / f"fault-{fault}",
                   extra_env={"HOST_CXXFLAGS": f"{flags} -DTVX_TESTING -DTVX_INITIAL_FAULT={fault}"})
    text = result.stdout + result.stderr
    hard = [s for s in CRASH_SIGNS if s in text and s != "proc macro panicked"]
    if hard:
        return f"the compiler reports {hard[0]!r}"
    found = errors(result.stdout)
    want = f"tavrix_macros: the expansion failed: {reason}"
    panics = [m for m, _ in found if m.startswith("custom attribute panicked")
              or m.startswith("proc macro panicked")]
    if len(found) != 1 or len(panics) != 1 or want not in text:
        return f"expected one failed expansion saying {want!r}, got {found}"
    return None


def no_switch_in_shipped_library():
    """The library that the compiler loads has no failure switch."""
    libs = sorted((TARGET / "debug" / "deps").glob("libtavrix_macros-*.so"))
    if not libs:
        return "no built library found"
    for lib in libs:
        out = subprocess.run(["nm", "-C", str(lib)], capture_output=True, text=True).stdout
        if "tvx_test_inject" in out or "injected_fault" in out:
            return f"{lib.name} carries the test-only failure switch"
    return None


def main():
    tests = [
        ("a function of 1,000,000 tokens expands", long_function),
        ("an argument of 100,000 tokens is one error", long_argument),
        ("10,000 attributes on one function expand", many_attributes),
        ("a NAME of 1,000 non-ASCII letters expands", long_nonascii_name),
        ("invisible groups from macro_rules! everywhere keep their meaning", invisible_groups),
        ("the shipped library has no failure switch", no_switch_in_shipped_library),
    ] + [(f"a forced '{reason}' is a failed expansion, not a crash",
          lambda f=f, r=reason: forced_failure(f, r)) for f, reason in FAULTS]
    return common.report((name, test()) for name, test in tests)


if __name__ == "__main__":
    sys.exit(main())
