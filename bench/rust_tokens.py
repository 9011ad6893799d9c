"""Counts the token trees' tokens of Rust source as the macro receives them:
each leaf, each punctuation character, and each group's two delimiters; a
doc comment is the six tokens of `#[doc = "..."]`."""

import re

TOKEN = re.compile(r"""
    (?P<space>\s+|//[^/\n][^\n]*|//$|////[^\n]*)
  | (?P<doc>///[^\n]*|//![^\n]*)
  | (?P<lit>b?"(?:\\.|[^"\\])*"|b?'(?:\\.|[^'\\])'|\d\w*(?:\.\d\w*)?)
  | (?P<lifetime>'[A-Za-z_]\w*)
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<group>[()\[\]{}])
  | (?P<punct>[!#$%&*+,\-./:;<=>?@^|~])
""", re.VERBOSE | re.MULTILINE)

WEIGHT = {"space": 0, "doc": 6, "lit": 1, "lifetime": 2, "ident": 1, "group": 1, "punct": 1}


def count_tokens(text):
    total = 0
    pos = 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise ValueError(f"cannot count the tokens at {text[pos:pos + 40]!r}")
        total += WEIGHT[m.lastgroup]
        pos = m.end()
    return total
