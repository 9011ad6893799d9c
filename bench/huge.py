"""Generates one wrapper function of about T tokens: a body of many small
blocks, so that its size grows while its nesting stays shallow."""

import random
from pathlib import Path

from bindings import filler
from rust_tokens import count_tokens

HEAD = "pub fn huge(data: &[u64]) -> u64 {\n    let mut acc = 0u64;\n"
TAIL = "    acc\n}\n"


def block(rng, k):
    lines = filler(rng, k) + [
        f"acc = acc.wrapping_add(data.get({k} % data.len().max(1)).copied().unwrap_or({k}));"]
    return "    {\n" + "".join(f"        {line}\n" for line in lines) + "    }\n"


def function_text(tokens, attrs, seed=1):
    """The function with attrs (lines) before it, and its token count."""
    rng = random.Random(seed)
    parts = [HEAD]
    total = count_tokens(HEAD + TAIL)
    k = 0
    while total < tokens:
        b = block(rng, k)
        total += count_tokens(b)
        parts.append(b)
        k += 1
    parts.append(TAIL)
    return "".join(line + "\n" for line in attrs) + "".join(parts), total


def write_crate(root, tokens, variant, macro_path, discard_path):
    """A crate holding the function, annotated by the macro or by hand, and
    dropped by `discard` once expanded, so that the compiler only parses it."""
    root = Path(root)
    (root / "src").mkdir(parents=True, exist_ok=True)
    deps = f'bench-discard = {{ path = "{discard_path}" }}\n'
    if variant == "macro":
        deps += f'tavrix-macros = {{ path = "{macro_path}" }}\n'
    (root / "Cargo.toml").write_text(
        f'[package]\nname = "bench-huge-{variant}"\nversion = "0.1.0"\nedition = "2021"\n'
        f'publish = false\n\n[dependencies]\n{deps}\n[workspace]\n')
    if variant == "macro":
        attrs = ["use tavrix_macros::corresponds;", "use bench_discard::discard;", "",
                 "#[corresponds(tvx_huge)]", "#[discard]"]
    else:
        attrs = ["use bench_discard::discard;", "", "#[discard]", '#[doc = ""]',
                 '#[doc = "This corresponds to [`tvx_huge`]'
                 '(https://www.tavrix.org/docs/manmaster/man3/tvx_huge.html)."]',
                 '#[doc(alias = "tvx_huge")]']
    text, total = function_text(tokens, attrs)
    path = root / "src" / "lib.rs"
    if not path.exists() or path.read_text() != text:
        path.write_text(text)
    return total
