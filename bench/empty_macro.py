"""Writes a proc-macro crate with no dependencies and one attribute,
that returns its item untouched (`corresponds`) or nothing (`discard`):
the baseline of the cold build, the floor of the rebuild, and a way to
drop a function once it has been expanded."""

from pathlib import Path

LIB_RS = """\
extern crate proc_macro;

use proc_macro::TokenStream;

#[proc_macro_attribute]
pub fn {attr}(_attr: TokenStream, item: TokenStream) -> TokenStream {{
    {result}
}}
"""


def write_crate(root, name, discard=False):
    root = Path(root)
    (root / "src").mkdir(parents=True, exist_ok=True)
    (root / "Cargo.toml").write_text(
        f'[package]\nname = "{name}"\nversion = "0.1.0"\nedition = "2021"\n'
        'publish = false\n\n[lib]\nproc-macro = true\n\n[workspace]\n')
    if discard:
        text = LIB_RS.format(attr="discard", result="drop(item);\n    TokenStream::new()")
    else:
        text = LIB_RS.format(attr="corresponds", result="item")
    (root / "src" / "lib.rs").write_text(text)
