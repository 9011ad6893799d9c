#!/usr/bin/env python3
"""End-to-end tests through the real compiler.

Builds fixture crates that use the macro with cargo, and checks the
expansion, the compile errors (message and line/column range, from the
compiler's JSON diagnostics) and the symbols that the built library exports.
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True

import common  # noqa: E402 (after the bytecode switch)

ROOT = Path(__file__).resolve().parents[2]
TARGET = Path(os.environ.get("TVX_E2E_TARGET", ROOT / "target" / "e2e")).resolve()
BEHAVIOUR = Path(__file__).resolve().parent / "behaviour"

TYPE16 = ("expected one of: `for`, parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, "
          "`<`, `dyn`, square brackets, `*`, `&`, `!`, `impl`, `_`, lifetime")

# (attribute argument, item, message, where): `where` is the text at which
# the error stands, optionally "text#n" for its nth occurrence, a pair of
# texts for a range from the first to the end of the second, or None for
# the attribute itself (the call site). Items that the compiler rejects on
# its own are listed in OWN_ERRORS; elsewhere ours must be the only error.
ERRORS = [
    ("", "fn f() {}", "unexpected end of input, expected identifier", None),
    ("type", "fn f() {}", "expected identifier, found keyword `type`", "type"),
    ("(abc)", "fn f() {}", "expected identifier", "(#1"),
    ("a (b c)", "fn f() {}", "unexpected token", "(b c)"),
    ("a::b", "fn f() {}", "unexpected token", ":"),
    ("abc", "struct S;", "expected `fn`", "struct"),
    ("abc", "pub(crate) unsafe impl Send for S {}\nstruct S;", "expected `fn`", "impl"),
    ("abc", "const X: u8 = 1;", "expected `fn`", "X"),
    ("abc", "fn f(x) {}", "expected `:`", ")#1"),
    ("abc", "fn f(x: ) {}", "unexpected end of input, " + TYPE16, ")#1"),
    ("abc", "fn f(x: u8, self) {}", "unexpected method receiver", "self"),
    ("abc", "unsafe extern \"C\" fn f(..., x: u8) {}", "unexpected token, expected `)`", "x#1"),
    ("abc", "fn f(x: impl 'static) {}", "at least one trait must be specified",
     ("impl", "'static")),
]


OWN_ERRORS = {"fn f(x) {}", "fn f(x: ) {}", "fn f(x: u8, self) {}"}

# Nesting that the compiler survives on its own must survive the macro too.
DEEP = [
    ("1,000 parentheses", "let _x = " + "(" * 1000 + "1" + ")" * 1000 + ";"),
    ("500 blocks", "{" * 500 + "}" * 500),
    ("3,000 unary minuses", "let _x = " + "-" * 3000 + "1;"),
]


def cargo(args, cwd, extra_env=None):
    return common.cargo(args, cwd, TARGET, extra_env)


def position(source, offset):
    line = source.count("\n", 0, offset) + 1
    col = offset - (source.rfind("\n", 0, offset) + 1) + 1
    return line, col


def find(source, needle, start=0):
    text, _, nth = needle.partition("#")
    at = source.index(text, start)
    for _ in range(int(nth or 0)):
        at = source.index(text, at + 1)
    return at, at + len(text)


def expected_range(source, attr_at, where):
    """Needles are looked up from the attribute's argument on."""
    after = attr_at + len("#[corresponds")
    if where is None:
        begin, end = attr_at, source.index("]", attr_at) + 1
    elif isinstance(where, tuple):
        begin = find(source, where[0], after)[0]
        end = find(source, where[1], begin)[1]
    else:
        begin, end = find(source, where, after)
    return position(source, begin) + position(source, end)


def macro_diagnostics(stdout):
    for d in common.diagnostics(stdout):
        if d["level"] != "error":
            continue
        for s in d["spans"]:
            if s["is_primary"]:
                yield d["message"], (s["line_start"], s["column_start"], s["line_end"], s["column_end"])


def check_error(crate, arg, item, message, where):
    attr = f"#[corresponds({arg})]" if arg else "#[corresponds]"
    source = "use tavrix_macros::corresponds;\n" + attr + "\n" + item + "\n"
    (crate / "src" / "lib.rs").write_text(source)
    result = cargo(["build", "--message-format=json", "--quiet"], crate)
    want = expected_range(source, source.index(attr), where)
    found = list(macro_diagnostics(result.stdout))
    ours = [d for d in found if d[0] == message]
    alone = item in OWN_ERRORS or len(found) == 1
    if len(ours) == 1 and ours[0][1] == want and alone:
        return None
    return f"`{attr} {item}`: wanted {message!r} at {want}, got {found}"


def error_tests():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        crate = fixture_crate(tmp, "errors")
        for case in ERRORS:
            failures.append((f"error {case[0]!r} on {case[1]!r}", check_error(crate, *case)))
    return failures


def fixture_crate(tmp, name):
    crate = Path(tmp) / name
    (crate / "src").mkdir(parents=True)
    (crate / "Cargo.toml").write_text(
        f'[package]\nname = "tavrix-e2e-{name}"\nversion = "0.1.0"\nedition = "2021"\n'
        f'[dependencies]\ntavrix-macros = {{ path = "{ROOT}" }}\n[workspace]\n')
    return crate


def deep_tests():
    results = []
    with tempfile.TemporaryDirectory() as tmp:
        crate = fixture_crate(tmp, "deep")
        for name, body in DEEP:
            (crate / "src" / "lib.rs").write_text(
                "#![allow(unused_parens, unused_braces, double_negations)]\n"
                "#[tavrix_macros::corresponds(abc)]\npub fn f() {\n" + body + "\n}\n")
            run = cargo(["build", "--quiet"], crate)
            results.append((f"{name} expand", None if run.returncode == 0 else run.stderr[-2000:]))
    return results


def behaviour_tests():
    results = []
    run = cargo(["test", "--quiet"], BEHAVIOUR)
    results.append(("behaviour crate builds and its tests pass",
                    None if run.returncode == 0 else run.stdout + run.stderr))
    expanded = cargo(["rustc", "--quiet", "--lib", "--", "-Zunpretty=expanded"], BEHAVIOUR,
                     {"RUSTC_BOOTSTRAP": "1"})
    text = re.sub(r"\s+", " ", expanded.stdout)  # the printer wraps long attributes
    line = ("This corresponds to [`{0}`](https://www.tavrix.org/docs/manmaster/man3/{0}.html).")
    for name, alias in [("abs", True), ("strlen", False), ("r#type", True), ("größe", True),
                        ("memcpy", True), ("wrapped", True)]:
        want = [f'#[doc = ""]', f'#[doc = "{line.format(name)}"]']
        if alias:
            want.append(f'#[doc(alias = "{name}")]')
        missing = [w for w in want if w not in text]
        if not alias and f'#[doc(alias = "{name}")]' in text:
            missing.append("no alias equal to the function's name")
        results.append((f"expanded docs for {name}", f"missing {missing}" if missing else None))
    own = text.find("/// Its own summary line.")
    if own < 0:
        own = text.find('#[doc = " Its own summary line."]')
    added = text.find(line.format("abs"))
    results.append(("own docs come before the added ones",
                    None if 0 <= own < added else "order wrong"))
    return results


def symbol_tests():
    lib = next((TARGET / "debug").glob("libtavrix_macros-*.so"), None) or \
        next((TARGET / "debug" / "deps").glob("libtavrix_macros-*.so"), None)
    if lib is None:
        return [("exported symbols", "no built libtavrix_macros .so found")]
    out = subprocess.run(["nm", "-D", "--defined-only", str(lib)], capture_output=True, text=True)
    names = sorted(l.split()[-1] for l in out.stdout.splitlines() if l.strip())
    ok = (len(names) == 2 and names[0].startswith("__rustc_proc_macro_decls_")
          and names[1].startswith("rust_metadata_tavrix_macros_"))
    return [("exactly the two proc-macro symbols are exported", None if ok else f"got {names}")]


def main():
    return common.report(behaviour_tests() + error_tests() + deep_tests() + symbol_tests())


if __name__ == "__main__":
    sys.exit(main())
