"""Generates a binding crate of N wrapper functions, in two variants:
`macro` annotates each with `#[corresponds(NAME)]`, `hand` writes the three
documentation attributes that the macro adds. The macro variant can take
another crate's `corresponds` in place of this one's."""

import random
from collections import namedtuple
from pathlib import Path

from rust_tokens import count_tokens

PER_MODULE = 100
MANUAL = "https://www.tavrix.org/docs/manmaster/man3"

LIB_RS = """\
//! Safe wrappers over a generated C library (benchmark input).
#![allow(unused, clippy::all)]

use std::fmt;

pub mod ffi;
{mods}

#[derive(Debug, Clone, PartialEq, Eq)]
pub enum Error {{
    Code(i32),
    Null,
    TooLong(usize),
    Utf8,
}}

impl fmt::Display for Error {{
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {{
        match self {{
            Error::Code(c) => write!(f, "call failed with code {{}}", c),
            Error::Null => f.write_str("null pointer"),
            Error::TooLong(n) => write!(f, "{{}} bytes is too long", n),
            Error::Utf8 => f.write_str("interior NUL byte"),
        }}
    }}
}}

impl std::error::Error for Error {{}}

#[derive(Debug, Clone, Copy, PartialEq, Eq)]
pub enum Mode {{
    Read,
    Write,
    Both,
}}
"""

MODULE_HEAD = """\
//! Wrappers of the `{prefix}` family.
use std::ffi::{{c_char, c_int, c_long, c_uint, c_void, CStr, CString}};
use std::ptr;

use crate::{{ffi, Error, Mode}};
{use_macro}
/// An owned `{raw}`.
pub struct {obj} {{
    raw: *mut ffi::{raw},
}}

impl Drop for {obj} {{
    fn drop(&mut self) {{
        // SAFETY: `raw` is owned and freed once.
        unsafe {{ ffi::{prefix}_free(self.raw) }}
    }}
}}
"""

# A wrapper's form: the C declaration and the Rust signature, each after
# the function's name, and the body lines. `{c}` is the C function, `{raw}`
# the opaque C type, `{obj}` its wrapper.
Shape = namedtuple("Shape", "verb c_decl sig body unsafe", defaults=[False])

# Methods of the wrapper type, then free functions.
METHODS = [
    Shape("get", "(o: *const {raw}) -> c_uint",
     "(&self) -> u32",
     ["// SAFETY: `raw` is valid for the life of `self`.",
      "let r = unsafe {{ ffi::{c}(self.raw) }};",
      "r as u32"]),
    Shape("set", "(o: *mut {raw}, v: c_int) -> c_int",
     "(&mut self, value: i32) -> Result<(), Error>",
     ["let r = unsafe {{ ffi::{c}(self.raw, value as c_int) }};",
      "if r < 0 {{",
      "    return Err(Error::Code(r));",
      "}}",
      "Ok(())"]),
    Shape("read", "(o: *mut {raw}, buf: *mut c_void, len: c_int) -> c_int",
     "(&mut self, buf: &mut [u8]) -> Result<usize, Error>",
     ["let len = c_int::try_from(buf.len()).map_err(|_| Error::TooLong(buf.len()))?;",
      "let r = unsafe {{ ffi::{c}(self.raw, buf.as_mut_ptr().cast::<c_void>(), len) }};",
      "match r {{",
      "    n if n < 0 => Err(Error::Code(n)),",
      "    0 => Ok(0),",
      "    n => Ok(n as usize),",
      "}}"]),
    Shape("write", "(o: *mut {raw}, data: *const u8, len: usize) -> c_long",
     "<T: AsRef<[u8]> + ?Sized>(&mut self, data: &T) -> Result<usize, Error>",
     ["let data = data.as_ref();",
      "if data.is_empty() {{",
      "    return Ok(0);",
      "}}",
      "let r = unsafe {{ ffi::{c}(self.raw, data.as_ptr(), data.len()) }};",
      "usize::try_from(r).map_err(|_| Error::Code(r as i32))"]),
    Shape("name", "(o: *const {raw}) -> *const c_char",
     "<'a>(&'a self) -> Option<&'a CStr>",
     ["unsafe {{",
      "    let p = ffi::{c}(self.raw);",
      "    if p.is_null() {{",
      "        None",
      "    }} else {{",
      "        Some(CStr::from_ptr(p))",
      "    }}",
      "}}"]),
    Shape("walk", "(o: *const {raw}) -> c_int",
     "<F, R>(&self, mut f: F) -> Result<Vec<R>, Error>\nwhere\n    F: FnMut(usize, &[u8]) -> R,\n    R: Clone,",
     ["let n = unsafe {{ ffi::{c}(self.raw) }};",
      "if n < 0 {{",
      "    return Err(Error::Code(n));",
      "}}",
      "let mut out = Vec::with_capacity(n as usize);",
      "for idx in 0..n as usize {{",
      "    let chunk = [idx as u8; 4];",
      "    out.push(f(idx, &chunk[..]));",
      "}}",
      "Ok(out)"]),
    Shape("new", "(kind: c_uint, mask: c_uint) -> *mut {raw}",
     "(kind: u32, flags: &[u32]) -> Result<Self, Error>",
     ["let mask = flags.iter().fold(0u32, |m, f| m | f);",
      "let raw = unsafe {{ ffi::{c}(kind as c_uint, mask as c_uint) }};",
      "if raw.is_null() {{",
      "    Err(Error::Null)",
      "}} else {{",
      "    Ok(Self {{ raw }})",
      "}}"]),
    Shape("ctl", "(o: *mut {raw}, key: *const c_char, value: *const c_char) -> c_int",
     "(&mut self, key: &str, value: Option<&str>) -> Result<bool, Error>",
     ["let key = CString::new(key).map_err(|_| Error::Utf8)?;",
      "let value = value.map(CString::new).transpose().map_err(|_| Error::Utf8)?;",
      "let vp = value.as_ref().map_or(ptr::null(), |v| v.as_ptr());",
      "let r = unsafe {{ ffi::{c}(self.raw, key.as_ptr(), vp) }};",
      "match r {{",
      "    1 => Ok(true),",
      "    0 => Ok(false),",
      "    e => Err(Error::Code(e)),",
      "}}"]),
    Shape("raw", "(o: *mut {raw}, p: *mut c_void, len: usize) -> c_long",
     "(&self, p: *mut c_void, len: usize) -> c_long",
     ["debug_assert!(!p.is_null() || len == 0);",
      "// SAFETY: the caller upholds the C function's contract.",
      "unsafe {{ ffi::{c}(self.raw, p, len) }}"], unsafe=True),
    Shape("push", "(o: *mut {raw}, items: *const *mut {raw}, n: usize) -> c_int",
     "(&mut self, items: &[&{obj}]) -> Result<usize, Error>",
     ["let raws: Vec<*mut ffi::{raw}> = items.iter().map(|o| o.raw).collect();",
      "let r = unsafe {{ ffi::{c}(self.raw, raws.as_ptr(), raws.len()) }};",
      "if r < 0 {{ Err(Error::Code(r)) }} else {{ Ok(r as usize) }}"]),
    Shape("add", "(o: *mut {raw}, v: c_uint) -> c_int",
     "<I>(&mut self, values: I) -> Result<u32, Error>\nwhere\n    I: IntoIterator,\n    I::Item: Into<u32>,",
     ["let mut count = 0u32;",
      "for v in values {{",
      "    let v: u32 = v.into();",
      "    let r = unsafe {{ ffi::{c}(self.raw, v as c_uint) }};",
      "    if r != 0 {{",
      "        return Err(Error::Code(r));",
      "    }}",
      "    count += 1;",
      "}}",
      "Ok(count)"]),
    Shape("pair", "(o: *const {raw}, a: *mut c_int, b: *mut c_int) -> c_int",
     "(&self) -> Result<(i32, i32), Error>",
     ["let mut a = std::mem::MaybeUninit::<c_int>::uninit();",
      "let mut b: c_int = 0;",
      "let r = unsafe {{ ffi::{c}(self.raw, a.as_mut_ptr(), &mut b) }};",
      "if r < 0 {{",
      "    return Err(Error::Code(r));",
      "}}",
      "// SAFETY: a successful call has written `a`.",
      "let a = unsafe {{ a.assume_init() }};",
      "Ok((a, b))"]),
    Shape("mode", "(o: *mut {raw}, mode: c_int) -> c_int",
     "(&mut self, mode: Mode) -> bool",
     ["let m = match mode {{",
      "    Mode::Read => 1,",
      "    Mode::Write => 2,",
      "    Mode::Both => 3,",
      "}};",
      "unsafe {{ ffi::{c}(self.raw, m) != 0 }}"]),
]

FREE = [
    Shape("len", "(s: *const c_char) -> usize",
     "(s: &CStr) -> usize",
     ["// SAFETY: `s` is NUL-terminated.",
      "unsafe {{ ffi::{c}(s.as_ptr()) }}"]),
    Shape("copy", "(a: *const c_int, b: *mut c_int, n: usize) -> c_int",
     "(a: &[i32], b: &mut [i32]) -> Result<(), Error>",
     ["if a.len() != b.len() {{",
      "    return Err(Error::TooLong(a.len().max(b.len())));",
      "}}",
      "let r = unsafe {{ ffi::{c}(a.as_ptr(), b.as_mut_ptr(), a.len()) }};",
      "(r == 0).then_some(()).ok_or(Error::Code(r))"]),
    Shape("sum", "(v: f64) -> f64",
     "<T: Copy + Into<f64>>(values: &[T]) -> f64",
     ["values",
      "    .iter()",
      "    .map(|&v| unsafe {{ ffi::{c}(v.into()) }})",
      "    .fold(0.0, |acc, x| acc + x)"]),
    Shape("open", "(path: *const c_char, flags: c_int) -> *mut {raw}",
     "(path: &std::path::Path, flags: i32) -> Result<{obj}, Error>",
     ["let text = path.to_str().ok_or(Error::Utf8)?;",
      "let path = CString::new(text).map_err(|_| Error::Utf8)?;",
      "let raw = unsafe {{ ffi::{c}(path.as_ptr(), flags as c_int) }};",
      "if raw.is_null() {{",
      "    return Err(Error::Null);",
      "}}",
      "Ok({obj} {{ raw }})"]),
    Shape("msg", "(code: c_int) -> *const c_char",
     "(code: i32) -> Result<&'static str, Error>",
     ["let p = unsafe {{ ffi::{c}(code as c_int) }};",
      "if p.is_null() {{",
      "    return Err(Error::Null);",
      "}}",
      "// SAFETY: the library's messages are static and NUL-terminated.",
      "let s = unsafe {{ CStr::from_ptr(p) }};",
      "s.to_str().map_err(|_| Error::Utf8)"]),
    Shape("mul", "(x: c_long, y: c_long) -> c_long",
     "(pairs: &[(i64, i64)]) -> Vec<i64>",
     ["pairs",
      "    .iter()",
      "    .filter(|(x, y)| *x != 0 || *y != 0)",
      "    .map(|&(x, y)| unsafe {{ ffi::{c}(x as c_long, y as c_long) }} as i64)",
      "    .collect()"]),
]

# Independent statements that pad a body to its length; `{j}` keeps their
# names apart.
FILLERS = [
    ["let mut acc{j}: u32 = {a};",
     "for k in 0..{b}u32 {{",
     "    acc{j} = acc{j}.wrapping_mul(31).wrapping_add(k);",
     "}}"],
    ["let flags{j} = if {a} > {b} {{ 0x{a:x}u32 }} else {{ 0 }};"],
    ["let tag{j} = match {a} % 4 {{",
     "    0 => \"none\",",
     "    1 => \"read\",",
     "    2 => \"write\",",
     "    _ => \"both\",",
     "}};"],
    ["let pairs{j}: Vec<(u8, u16)> = (0u8..{b})",
     "    .map(|v| (v, u16::from(v) << 2))",
     "    .filter(|&(a, _)| a % 3 != 0)",
     "    .collect();"],
    ["let sum{j} = [1i64, -2, 3, -{a}].iter().map(|x| x.abs()).sum::<i64>();"],
    ["let name{j}: Option<&str> = Some(\"k{a}\").filter(|s| !s.is_empty());",
     "if let Some(n) = name{j} {{",
     "    debug_assert!(n.len() < {b});",
     "}}"],
    ["// Checked again by the C side; kept cheap here."],
    ["let span{j} = std::ops::Range {{ start: {b}usize, end: {a}usize + {b} }};"],
    ["let mut left{j} = {a}i32;",
     "while left{j} > 0 {{",
     "    left{j} -= {b} as i32 & 7 | 1;",
     "}}"],
    ["let bytes{j} = &b\"tavrix\"[..{b} % 6];",
     "let _ = bytes{j}.first().copied().unwrap_or(b'\\0');"],
]

DOCS = [
    "Calls the C function and reports its failure as an [`Error`].",
    "Returns what the library reports for this object.",
    "The value is read fresh on every call.",
    "# Errors",
    "Fails when the library returns a negative code.",
    "Borrowing `self` keeps the underlying object alive.",
]


def filler(rng, j):
    lines = rng.choice(FILLERS)
    a, b = rng.randint(2, 250), rng.randint(2, 60)
    return [line.format(j=j, a=a, b=b) for line in lines]


def body(rng, shape, names):
    """The shape's lines after padding statements, 5 to 30 lines in all."""
    base = [line.format(**names) for line in shape.body]
    target = max(rng.randint(5, 30), len(base))
    pad = []
    while len(pad) + len(base) < target:
        stmt = filler(rng, len(pad))
        if len(pad) + len(stmt) + len(base) <= target:
            pad += stmt
    return pad + base


def attributes(rng, variant, c_name, rust_name):
    """The function's own attributes with the documentation for c_name."""
    docs = [f"/// {line}" for line in rng.sample(DOCS, rng.choice([0, 0, 1, 2, 3]))]
    own = ["#[inline]"] if rng.random() < 0.25 else []
    if rng.random() < 0.1:
        own.append("#[must_use]")
    if variant == "macro":
        return docs + [f"#[corresponds({c_name})]"] + own
    added = ['#[doc = ""]',
             f'#[doc = "This corresponds to [`{c_name}`]({MANUAL}/{c_name}.html)."]']
    if c_name != rust_name:
        added.append(f'#[doc(alias = "{c_name}")]')
    return docs + own + added


def function(rng, variant, shape, names):
    """The wrapper's lines and the C declaration it calls."""
    lines = attributes(rng, variant, names["c"], names["name"])
    qual = "pub fn"
    if shape.unsafe:
        lines = ["/// # Safety", "/// `p` must be valid for `len` bytes."] + lines
        qual = "pub unsafe fn"
    sig = shape.sig.format(**names)
    head = f"{qual} {names['name']}{sig}"
    lines += (head + "\n{").split("\n") if "\nwhere" in sig else [head + " {"]
    lines += ["    " + line for line in body(rng, shape, names)]
    lines.append("}")
    decl = f"    pub fn {names['c']}{shape.c_decl.format(**names)};"
    return lines, decl


def module(rng, variant, k, count):
    """Module k's text and the C declarations it calls."""
    prefix = f"tvx_m{k}"
    raw = f"{prefix}_obj"
    obj = f"Obj{k}"
    use_macro = "use tavrix_macros::corresponds;\n" if variant == "macro" else ""
    text = [MODULE_HEAD.format(prefix=prefix, raw=raw, obj=obj, use_macro=use_macro)]
    decls = [f"    pub fn {prefix}_free(o: *mut {raw});"]
    # Two thirds are methods.
    n_methods = (count * 2 + 2) // 3
    text.append(f"impl {obj} {{")
    for i in range(count):
        method = i < n_methods
        shape = rng.choice(METHODS if method else FREE)
        c_name = f"{prefix}_{shape.verb}{i}"
        # Some free wrappers keep the C name, and then get no alias.
        keep = not method and rng.random() < 0.2
        names = {"c": c_name, "name": c_name if keep else f"{shape.verb}_{i}",
                 "raw": raw, "obj": obj}
        lines, decl = function(rng, variant, shape, names)
        indent = "    " if method else ""
        text.append("\n".join(indent + l if l else l for l in lines) + "\n")
        decls.append(decl)
        if i == n_methods - 1:
            text.append("}\n")
    return "\n".join(text), raw, decls


def write_crate(root, n, variant, macro_path=None, package=None, seed=1):
    """Writes the crate under root; returns (lines, tokens) of its modules.
    package names the crate at macro_path when it is not tavrix-macros."""
    rng = random.Random(seed)
    root = Path(root)
    (root / "src").mkdir(parents=True, exist_ok=True)
    deps = ""
    if variant == "macro":
        rename = f', package = "{package}"' if package else ""
        deps = f'tavrix-macros = {{ path = "{macro_path}"{rename} }}\n'
    write_if_changed(root / "Cargo.toml",
        f'[package]\nname = "bench-bindings-{root.name}"\nversion = "0.1.0"\n'
        f'edition = "2021"\npublish = false\n\n[dependencies]\n{deps}\n[workspace]\n')
    n_mods = (n + PER_MODULE - 1) // PER_MODULE
    ffi = ["//! The C declarations.", "#![allow(non_camel_case_types)]",
           "use std::ffi::{c_char, c_int, c_long, c_uint, c_void};", ""]
    lines = tokens = 0
    for k in range(n_mods):
        count = min(PER_MODULE, n - k * PER_MODULE)
        text, raw, decls = module(rng, variant, k, count)
        write_if_changed(root / "src" / f"m{k}.rs", text)
        lines += text.count("\n")
        tokens += count_tokens(text)
        ffi.append(f"#[repr(C)]\npub struct {raw} {{\n    _opaque: [u8; 0],\n}}\n")
        ffi.append('extern "C" {\n' + "\n".join(decls) + "\n}\n")
    write_if_changed(root / "src" / "ffi.rs", "\n".join(ffi))
    mods = "\n".join(f"pub mod m{k};" for k in range(n_mods))
    write_if_changed(root / "src" / "lib.rs", LIB_RS.format(mods=mods))
    return lines, tokens


def write_if_changed(path, text):
    if not path.exists() or path.read_text() != text:
        path.write_text(text)
