//! Functions that use the stable syntax of edition 2021 up to rustc 1.95,
//! much of it newer than the crates in the corpus: every one compiles.
#![allow(dead_code, unused, unreachable_code, unused_braces, clippy::all)]
#![allow(irrefutable_let_patterns, unused_parens, path_statements, redundant_semicolons)]
#![allow(missing_abi, double_negations)]

use std::fmt::{self, Debug, Display};
use std::future::Future;
use std::pin::Pin;
use std::rc::Rc;
use std::sync::Arc;

pub struct S {
    a: u8,
    b: u16,
}

pub struct T(u8, u16);

pub enum E {
    A,
    B(u8),
    C { x: u8 },
}

pub const N: usize = 4;

macro_rules! m {
    ($($t:tt)*) => { () };
}

// ---- qualifiers, visibility, generics, where clauses ----------------------

pub(crate) const unsafe extern "C" fn qualified() -> u8 { 1 }
pub(in crate) async unsafe fn async_unsafe() {}
pub(self) extern "C-unwind" fn c_unwind() {}
mod inner {
    pub(super) extern fn no_abi_string() {}
    pub(in crate::inner) fn restricted() {}
}
unsafe extern "system" fn system_abi() {}
pub const fn const_block() -> usize { const { 1 + N } }
fn empty_generics<>() where {}
fn trailing_commas<'a, T: 'a + ?Sized, const M: usize,>(x: &'a T, _: [u8; M],) -> &'a T
where
    T: Debug,
    for<'b> &'b T: Debug,
    [u8; M]: Sized,
    'a: 'a,
{
    x
}
fn hrtb<F>(f: F) where F: for<'a> Fn(&'a u8) -> &'a u8 {}
fn assoc_bounds(it: impl Iterator<Item: Display + Clone>) {}
fn impl_bounds(x: impl Into<String> + Clone, y: &(dyn Display + Send + 'static)) {}
fn ret_impl<'a>(v: &'a [u8]) -> impl Iterator<Item = &'a u8> + 'a { v.iter() }
fn capturing<'a, U>(v: &'a U) -> impl Sized + use<'a, U> { v }
fn never() -> ! { loop {} }
fn fn_pointers(
    a: fn(u8) -> u8,
    b: unsafe extern "C" fn(u8, ...) -> u8,
    c: for<'a> fn(&'a u8) -> &'a u8,
    d: fn(x: u8, _: u16),
    e: Box<dyn Fn() -> u8 + Send>,
) {
}
fn types(
    a: (u8,),
    b: (),
    c: [[u8; 2]; { 1 + 2 }],
    d: *const u8,
    e: *mut *const u8,
    f: &'static mut [u8],
    g: Option<Vec<Vec<Vec<u8>>>>,
    h: <Vec<u8> as IntoIterator>::Item,
    i: &dyn for<'a> Fn(&'a u8),
    j: Box<dyn Iterator<Item = u8> + '_>,
    k: fmt::Formatter<'_>,
    l: Pin<&mut dyn Future<Output = ()>>,
) {
}
fn params((a, b): (u8, u8), S { a: c, .. }: S, T(d, _): T, mut e: u8, _: u8, #[allow(unused)] f: u8) {}
fn const_args() -> [u8; N] {
    let a: [u8; 2] = [0; _];
    let b = std::mem::size_of::<[u8; { N + 1 }]>();
    let c = Vec::<u8>::with_capacity(N);
    [0; N]
}

struct Wrap<const K: usize = 3>;
impl<const K: usize> Wrap<K> {
    const SIZE: usize = K;
    pub fn new() -> Self { Wrap }
    fn by_value(self) {}
    fn by_ref(&self) {}
    fn by_mut(&mut self) {}
    fn with_lifetime<'a>(&'a self) {}
    fn with_lifetime_mut<'a>(&'a mut self) {}
    fn mut_value(mut self) {}
    fn boxed(self: Box<Self>) {}
    fn rc(self: Rc<Self>) {}
    fn arc(self: &Arc<Self>) {}
    fn pinned(self: Pin<&mut Self>) {}
    fn typed_ref(self: &Self, other: &Self) {}
}

#[diagnostic::on_unimplemented(message = "x")]
trait Lending {
    type Item<'a> where Self: 'a;
    const DEFAULT: u8 = 0;
    fn next<'a>(&'a mut self) -> Option<Self::Item<'a>>;
    fn provided(&self) -> u8 where Self: Sized { Self::DEFAULT }
    async fn in_trait(&self) -> u8 { 1 }
    fn rpitit(&self) -> impl Iterator<Item = u8> { std::iter::empty() }
}
impl Lending for Vec<u8> {
    type Item<'a> = &'a u8 where Self: 'a;
    fn next<'a>(&'a mut self) -> Option<Self::Item<'a>> { self.first() }
    async fn in_trait(&self) -> u8 { self.len() as u8 }
}
trait Object {
    type Out;
}
impl dyn Object<Out = u8> + Send {
    fn on_object(&self) {}
}

// ---- contextual keywords and raw identifiers --------------------------------

fn union() {}
fn contextual() -> u8 {
    let union = 1;
    let default = 2;
    let auto = 3;
    let safe = 4;
    let raw = 5;
    let gen = 6;
    let macro_rules = 7;
    let r#try = 8;
    let r#async = 9;
    let r#dyn = 10;
    let r#match = 11;
    let _ = &raw;
    union + default + auto + safe + raw + gen + macro_rules + r#try + r#async + r#dyn + r#match
}
fn r#type(r#in: u8) -> u8 { r#in }
fn raw_lifetime<'r#fn>(x: &'r#fn u8) -> &'r#fn u8 { x }

// ---- literals ---------------------------------------------------------------

fn literals() {
    let ints = (1_000u32, 0xFFu8, 0o7_7, 0b1010_1010u8, 1usize, 0x1_f32, 7i128);
    let floats = (1e10, 1.5e-3f64, 2.5E+3, 1f32, 1., 0.5f32, 1_000.000_1);
    let chars = ('\u{1F600}', '\'', '"', '\\', '\x7f', 'ß', '\0');
    let bytes = (b'\x7f', b'\'', b"abc\n", br"raw\n", br#"a"b"#, b'"');
    let strs = ("\n\t\\\"", r"raw", r#"a"b"#, r##"a#"b"##, "a\
                 b", "é");
    let cstrs = (c"hello", cr"raw", cr#"a"b"#, c"\x01\u{e9}");
    let t = ((1, 2), 3);
    let dot = (t.0.1, t.0 .0, 1.0f64.sqrt(), 1.max(2), 0.5f32.max(1.0), (1.0f32).max(2.));
}

// ---- patterns ---------------------------------------------------------------

fn patterns(mut x: Option<u8>, v: &[u8], s: S, e: E, c: char, i: i32) {
    let Some(a) = x else { return };
    let (ref b, ref mut d) = (1, 2);
    if let [first, .., last] = v {}
    if let [first, rest @ ..] = v {}
    if let &[a, b] = v {}
    match v {
        [] => {}
        [_] | [_, _] => {}
        [x, y, z, ..] if x < y => {}
        _ => {}
    }
    let S { a: sa, b: ref sb } = s;
    let T { 0: t0, 1: t1 } = T(1, 2);
    match e {
        E::A | E::B(1 | 2) => {}
        E::B(n @ 3..=9) | E::C { x: n @ 10.. } => {}
        E::B(..=200) => {}
        E::B(201..255) => {}
        E::B(255) => {}
        | E::B(_) => (),
        E::C { .. } => (),
    }
    match c {
        'a'..='z' | 'A'..='Z' => {}
        '\u{0}'..='\u{7f}' => {}
        _ => {}
    }
    match i {
        -5..=-1 => {}
        i32::MIN..0 => {}
        0 | 1 => {}
        N_I32 => {}
        x @ (2 | 3) => {}
        ref r @ 4 => {}
        _ => {}
    }
    match (1u8, "s", b'a', 1.5f64) {
        (0, "", b'a'..=b'z', _) => {}
        (_, _, _, x) if x > 1.0 => {}
        _ => {}
    }
    match x {
        Option::<u8>::None => {}
        core::option::Option::Some(ref mut _y) => {}
    }
    let &(p, q) = &(1, 2);
    let &mut r = &mut 3;
    let ((a1, a2), [b1, b2]) = ((1, 2), [3, 4]);
    let f = |(a, b): (u8, u8), &c: &u8, _: u8| a + b + c;
}
const N_I32: i32 = 5;

// ---- expressions ------------------------------------------------------------

fn expressions(mut x: i32, v: Vec<u8>, o: Option<u8>) -> Option<u8> {
    let a = -x + !x * (x - 1) / 2 % 3 << 1 >> 1 & 1 | 1 ^ 1;
    let b = x < 1 && x > 2 || x <= 3 && x >= 4 || x == 5 || x != 6;
    let c = (x as u8 as u16) < 7 && (&x as *const i32 as usize) > 0;
    x += 1; x -= 1; x *= 2; x /= 2; x %= 3; x <<= 1; x >>= 1; x &= 1; x |= 1; x ^= 1;
    let r = (.., 1.., ..2, 1..2, ..=3, 1..=3);
    let d = &&x;
    let e = &mut &mut x;
    let f = *&*&x;
    let g = !!true;
    let h = - -1;
    let p = &raw const x;
    let q = &raw mut x;
    let s = S { a: 1, b: 2 };
    let s2 = S { a: 3, ..s };
    let t = T { 0: 1, 1: 2 };
    let arr = [[1u8; 2]; 3];
    let el = arr[0][1];
    let sl = &v[..];
    let sl2 = &mut [1, 2, 3][1..];
    let tuple = (1,);
    let unit = ();
    let paren = (1);
    let call = (|x: u8| x)(1);
    let chained = v.iter().map(|x| x + 1).filter(|&x| x > 1).collect::<Vec<_>>();
    let parsed = "1".parse::<u8>().ok()?;
    let sized = std::mem::size_of::<u8>() + <Vec<u8>>::new().len() + <[u8]>::len(&v);
    let qualified = <Vec<u8> as Clone>::clone(&v);
    let closure = move || -> u8 { 1 };
    let nested = || || 1;
    let cond = if x > 0 { 1 } else if x < 0 { -1 } else { 0 };
    let looped = loop { break 5; };
    let labelled = 'outer: loop { 'inner: for i in 0.. { if i > 3 { break 'outer i; } continue 'inner; } };
    let block = 'b: { if x > 0 { break 'b 1; } 2 };
    let matched = match o { Some(v) if v > 1 => v, Some(_) => 0, None => return None };
    let unsafe_block = unsafe { *&x };
    let in_if = if s2.a == (S { a: 1, b: 2 }).a { 1 } else { 2 };
    let in_match = match (S { a: 1, b: 2 }) { S { a, .. } => a };
    for S { a, .. } in [S { a: 1, b: 2 }] {}
    while let Some(_) = None::<u8> {}
    while x < 0 { x += 1; }
    let (mut y, mut z) = (1, 2);
    (y, z) = (z, y);
    [y, z] = [z, y];
    (_, y) = (1, 2);
    _ = y;
    S { a: y, .. } = S { a: 1, b: 2 };
    let casts = 1u8 as char as u32 as f64 as i8;
    let m = matches!(o, Some(1 | 2));
    let fmt = format!("{x:?} {} {:>5}", 1, 2);
    let v2 = vec![1; 3];
    let asserted = { assert!(x < 10, "{}", x); };
    let question = o?;
    let ret_closure = |x: u8| { return x; };
    o.map(|v| v + 1)
}

async fn awaiting(f: impl Future<Output = Result<u8, ()>>) -> Result<u8, ()> {
    let a = f.await?;
    let b = async { 1 }.await;
    let c = async move { a }.await;
    let d = (async || 2)().await;
    let e = (async move |x: u8| x + 1)(3).await;
    Ok(a + b + c + d + e)
}

// ---- statements and nested items ----------------------------------------------

fn statements() {
    #![allow(unused_variables)]
    let x;
    let y: u8;
    let _ = 1;
    let _: () = ();
    x = 1;
    ;;
    #[allow(unused)]
    let attributed = 1;
    #[rustfmt::skip]
    let skipped = 2;
    /// A doc comment on a statement.
    let documented = 3;
    #[cfg(all())]
    {
        let in_block = 4;
    }
    if true {} else {}
    - 1;
    match 1 { _ => {} }
    (1);
    unsafe {}
    *&mut 1 = 2;
    {} [1u8];
    println!("{}", 1);
    vec! {1};
    m!(a b c ; $ # ? 'a "s");
    m! { fn inside_macro() {} }
    m![];
    let in_expr: () = m!(1);

    use std::collections::{self as coll, HashMap as Map};
    use std::io::*;
    use ::std::mem;
    extern crate alloc as my_alloc;
    mod inline_module { pub fn f() {} }
    struct Unit;
    struct Tuple(pub u8, pub(crate) u16);
    struct Generic<'a, T: ?Sized + 'a, const K: usize>(&'a T) where T: Debug;
    #[repr(u8)]
    enum Discriminants { A = 1, B = 2 + 1, C(u8) = 10, D { x: u8 } = 20 }
    union Untagged { a: u8, b: u16 }
    type Alias<T> = Vec<T>;
    static STATIC: u8 = 1;
    static mut STATIC_MUT: u8 = 1;
    const _: () = assert!(1 < 2);
    const CONST: [u8; 2] = [0; 2];
    trait Local: Sized + Clone where Self: Copy {
        const C: u8;
        type A: Clone;
        fn required(&self) -> Self::A;
        fn provided(self) -> Self { self }
    }
    unsafe trait UnsafeTrait {}
    unsafe impl UnsafeTrait for Unit {}
    impl Unit {
        const C: u8 = 1;
        fn method(&self) -> u8 { Self::C }
    }
    impl<T: Clone> From<T> for Tuple where T: Into<u8> {
        fn from(t: T) -> Self { Tuple(t.into(), 0) }
    }
    impl Drop for Unit {
        fn drop(&mut self) {}
    }
    impl fmt::Display for Unit {
        fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result { write!(f, "unit") }
    }
    extern "C" {
        fn abs(x: i32) -> i32;
        static errno: i32;
    }
    unsafe extern "C" {
        pub safe fn labs(x: i64) -> i64;
        pub unsafe fn llabs(x: i64) -> i64;
        safe static environ: *const u8;
    }
    macro_rules! local { ($e:expr) => { $e }; }
    let used = local!(1) + labs(-1) as i32;
    #[unsafe(no_mangle)]
    extern "C" fn tavrix_unmangled() {}
    #[unsafe(export_name = "tavrix_exported")]
    pub extern "C" fn exported() {}
    fn nested<T>(t: T) -> T where {
        fn deeper() {}
        t
    }
}

// ---- attributes -------------------------------------------------------------

#[inline(always)]
#[must_use = "a reason"]
#[track_caller]
#[cold]
#[doc(hidden)]
#[doc = "one"]
#[doc = concat!("two", "three")]
#[allow(clippy::all, unused)]
#[deprecated(since = "1.0", note = "x")]
#[cfg_attr(all(), inline)]
#[cfg(not(any()))]
#[rustfmt::skip]
/** A block doc comment. */
/// A line doc comment with "quotes" and \ backslashes.
pub fn attributed() -> u8 { 1 }

#[test]
#[ignore = "never run"]
#[should_panic(expected = "x")]
fn a_test() {}

// ---- statement and expression boundaries ------------------------------------

fn boundaries(v: Vec<u8>, o: Option<u8>, mut n: u8) -> Option<usize> {
    match o { Some(x) => vec![x], None => vec![] }.len();
    if n > 0 { "a" } else { "b" }.to_string();
    unsafe { v.as_ptr() }.is_aligned();
    { v.len() }.to_string();
    loop { break 1u8 }.to_string();
    match o { _ => Some(1u8) }?;
    if { true } {}
    while { false } {}
    match { 1 } { _ => {} }
    for _ in { 0..1 } {}
    if let Some(x) = (S { a: 1, b: 2 }).a.checked_add(1) {}
    let a: Vec<Vec<u8>>= vec![];
    let b: Option<u8>= None;
    let c = n as u32 >> 1;
    let d = n as u8 == 1;
    let e = -(n as i64) + !n as i64 - -1i32 as i64;
    let f = &n as *const _ as usize;
    let g = (|| 1u8) as fn() -> u8;
    let h = v.iter().map(|&x| x).map(|x: u8| -> u8 { x }).count();
    let i = |&(a, b): &(u8, u8)| a + b;
    let j = || S { a: 1, b: 2 };
    let k = |_: u8| ();
    let l = | | ();
    let t = (((1, 2), 3), 4);
    let m = t.0.0.0 + t.0 .1 + t.0.0 .1;
    let p = vec![1].len() + format!("").len();
    let q = (1..3).contains(&2) && (..).eq(&(..));
    let r = &v[..v.len() - 1];
    let s = v.get(0)?.checked_add(1)?.count_ones();
    let u = !v.is_empty() as u8;
    let w = *v.first()?;
    let fs: Vec<fn() -> u8> = vec![|| 1];
    let x = fs[0]();
    let y = std::println!("");
    let z = ::core::convert::identity(1);
    let unit = U {};
    let sh = S { ..S { a: 1, b: 2 } };
    let raw = R { r#type: 1 }.r#type;
    let _unit = (n = 1);
    n = n.wrapping_add(1);
    *&mut n = 2;
    let mut arr = [1, 2];
    arr[0] = 3;
    let label = 'l: while n > 0 { n -= 1; if n == 3 { break 'l; } };
    Some(match n { 1 => return None, 2 => 1, _ => 0 })
}
struct U;
struct R { r#type: u8 }

fn never_match(x: std::convert::Infallible) -> u8 { match x {} }

// ---- attributes in every position -------------------------------------------

fn attribute_positions<#[cfg(all())] 'q, #[cfg(all())] P>(#[cfg(all())] p: P) {
    //! An inner doc comment at the top of a body.
    #![allow(unused)]
    let s = S {
        #[cfg(all())]
        a: 1,
        b: 2,
    };
    let S { #[cfg(all())] a, .. } = s;
    let c = |#[allow(unused)] x: u8| x;
    match 1 {
        #[cfg(all())]
        1 => {}
        /// documented arm
        _ => {}
    }
    #[allow(unused)]
    fn in_body() {}
    #[cfg(any())]
    let removed = undefined_name(1, 2, 3);
    unsafe {
        #![allow(unused)]
    }
}

#[repr(C, align(8))]
#[derive(Clone, Copy,)]
#[allow(unused,)]
#[doc = r"raw doc"]
#[doc = r#"raw "doc""#]
#[cfg_attr(all(), doc = "conditional")]
#[doc(alias("first", "second"))]
#[deprecated = "reason"]
struct Attributed;

/// Documented with `code`, a [link](https://example.org) and *emphasis*.
/**
 * A block doc comment over several lines.
 */
#[inline]
pub unsafe fn documented() {}

// ---- patterns, more -----------------------------------------------------------

fn more_patterns(r: Result<u8, u8>, t: (u8, u8, u8, u8), o: Option<Option<u8>>) {
    let (Ok(x) | Err(x)) = r;
    let f = |(Ok(y) | Err(y)): Result<u8, u8>| y;
    if let Ok(1) | Err(2) = r {}
    let (first, .., last) = t;
    let (.., fourth) = t;
    let ref by_ref = 1;
    let ref mut by_mut = 2;
    let Some(Some(inner)): Option<Option<u8>> = o else { return };
    match o {
        Some(None | Some(0)) => {}
        Some(Some(u8::MAX..=u8::MAX)) => {}
        Some(Some(x @ ..=9)) => {}
        Some(_) | None => {}
    }
    match 1.5f64 {
        -1.5 => {}
        _ => {}
    }
    match m!() {
        () => {}
    }
    match () {
        m!() => {}
    }
}
fn ref_params(ref a: u8, mut b: u8, (Ok(c) | Err(c)): Result<u8, u8>) {}

// ---- items, more --------------------------------------------------------------

fn more_items() {
    use std::{};
    use std::io::{self};
    use std::{collections::{hash_map::{self, Entry}, BTreeMap}, fmt::Write as _};
    pub(crate) use std::mem::swap;
    struct Vis(pub (u8, u16), pub(crate) u8, pub(in crate) u16);
    struct WhereTuple<T>(T) where T: Copy;
    struct WhereBraced<T> where T: Copy { x: T }
    enum WhereEnum<T> where T: Copy { A(T) }
    struct Defaults<T = u8, const K: usize = { 1 + 1 }>(T);
    trait Generic<T = u8> where Self: Sized {
        const C: usize;
        fn f(&self, t: T) -> T { t }
    }
    trait Bounded: (Clone) + Send {}
    fn parenthesized_bounds<Q: (Clone) + (?Sized)>(q: &Q) {}
    fn hrtb_qualified<Q>() where for<'a> <Q as Lending>::Item<'a>: Copy, Q: Lending {}
    fn gat_bound<Q: for<'a> Lending<Item<'a> = &'a u8>>(q: Q) {}
    fn negative_const_arg() -> Neg<-1> { Neg }
    struct Neg<const I: i32>;
    impl<T> WhereTuple<T> where T: Copy {}
    impl Generic for u8 {
        const C: usize = 1;
    }
    const CLOSURE: fn() -> u8 = || 1;
    let arr: [Vec<u8>; 3] = [const { Vec::new() }; 3];
    let units: [(); 2] = [(); 2];
    let r = <u8 as Generic>::f(&1, 2) + Generic::f(&1u8, 2) + <u8>::MAX;
    let v: Vec::<u8> = Vec::new();
    let o: Option<Box<dyn for<'a> Fn(&'a u8) -> &'a u8 + Send + 'static>> = None;
    let p: *const dyn Fn() = &|| {};
    let s: &(dyn Display + Send) = &1;
    let t: Box<dyn std::error::Error + Send + Sync + 'static>;
    let u: m!() = ();
    let café = 1;
    let 名前 = 2;
}

// ---- punctuation that the compiler splits ---------------------------------------

fn split_punctuation(x: i32, v: Vec<u8>) -> usize {
    let a = x< -1;
    let b = ||||1;
    let c = &&x;
    let d = x & &x != 0;
    let &&e = &&1;
    let f = |&&y: &&i32| y;
    let empty_args: Vec<u8> = Vec::<>::new();
    let g = Vec::<u8>::new().len() + v.iter().collect::<Vec<_>>().len();
    let h: Vec<Option<Vec<u8>>>=Vec::new();
    for i in 0..=v.len() {}
    let j = x..=x;
    let k = v.len()..;
    let l = vec![1u8][0];
    let mut y = 0;
    y >>= 1;
    y <<= 1;
    y = y>>1;
    let m = 1u8.pow(2) as usize;
    let n = -1.0f64.abs();
    let p = (0..v.len()).rev().count() + (..).start_bound_len();
    m + p
}
trait StartBound { fn start_bound_len(&self) -> usize { 0 } }
impl StartBound for std::ops::RangeFull {}

fn block_like() -> u8 {
    async {};
    async move {};
    const { assert!(true) };
    const {}
    'a: {}
    let x = 'b: { break 'b 1 };
    let s = loop { break S { a: 1, b: 2 } };
    if true { return S { a: 1, b: 2 }.a }
    match 1 { 1 => S { a: 1, b: 2 }, _ => S { a: 2, b: 3 } };
    loop {}
}

fn more_types<'a, T: ?Sized + 'a, F>(f: F) -> impl Fn(&u8) -> &u8
where
    T:,
    'a:,
    F: Fn(u8) -> u8 + Clone,
{
    let a: impl_free::Free<'a> = impl_free::Free(&1);
    let b: ::std::vec::Vec<u8> = crate::inner_vec();
    let c: (u8, u16,) = (1, 2,);
    let d: unsafe fn() = never_called;
    let e: extern "C" fn() = c_fn;
    let g: Option<&(dyn 'static + Display)> = None;
    let h: Option<Box<dyn Display + 'static>> = None;
    let i: &dyn Fn() -> u8 = &|| 1;
    let j: &mut dyn FnMut(u8) = &mut |_| {};
    let k = <Vec<u8> as IntoIterator>::into_iter(vec![]).count();
    |x| x
}
mod impl_free { pub struct Free<'a>(pub &'a u8); }
fn inner_vec() -> Vec<u8> { Vec::new() }
unsafe fn never_called() {}
extern "C" fn c_fn() {}
fn static_lifetime_first(x: impl 'static + Display) {}
fn empty_bound_generic<T:>() {}

fn even_more_patterns(mut e: E, v: &[u8], t: T) {
    match e {
        <E>::A => {}
        E::B(..) => {}
        E::C { x: ref mut _y } => {}
    }
    match v {
        [..] => {}
    }
    match v {
        &[..] => {}
    }
    let T(..) = t;
    let (..) = (1, 2);
    let ((x)) = 1;
    let &(y) = &1;
    let (&z) = &1;
    match 'c' {
        'a'.. => {}
        ..='Z' => {}
        _ => {}
    }
    match b"ab" {
        b"ab" => {}
        _ => {}
    }
    match true {
        true | false => {}
    }
    match 1u8 {
        1u8 | 2_u8 => {}
        _ => {}
    }
}

fn more_items_again() {
    enum Empty {}
    struct EmptyBraces {}
    struct EmptyTuple();
    macro_rules! bracketed [ () => {} ];
    macro_rules! braced { () => {} }
    macro_rules! parened ( () => {} );
    bracketed![];
    trait WithWhere {
        type A: Clone where Self: Sized;
        unsafe fn u(&self);
        fn boxed(self: Box<Self>);
        fn defaulted(&self) where Self: Sized {}
    }
    #[repr(u8)]
    enum Attrs {
        #[allow(unused)]
        A = 1,
        #[doc = "b"]
        B,
    }
    #[repr(C)]
    union Un { a: u8, b: f32 }
}

// ---- expressions that end before a keyword ------------------------------------

fn open_ranges_before_else() {
    let _x = 1.. else { return };
    let _y = .. else { return };
}
fn valueless_before_else() {
    let _z = return else { return };
}
fn breaks_before_else() {
    loop {
        let _a = break else { return };
    }
    'a: loop {
        let _b = break 'a else { return };
    }
}
fn valueless_before_as() {
    let _c = return as u8;
}
fn breaks_before_as() {
    loop {
        let _d = break as u8;
    }
    'b: loop {
        let _e = break 'b as u8;
    }
}

fn half_open_range_patterns_before_in(v: Vec<u8>, w: Vec<u8>) {
    for 0.. in v {}
    for _x @ 0.. in w {}
}
