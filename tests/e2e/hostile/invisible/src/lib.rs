//! Functions whose parts come from `macro_rules!` fragments, so that the
//! attribute meets the compiler's invisible groups at every position where
//! a fragment can stand. The tests call them to show that each group kept
//! its meaning.
#![deny(warnings)]
#![allow(clippy::all)]

use tavrix_macros::corresponds;

pub trait Twice {
    fn twice(&self) -> u32;
}

impl Twice for u32 {
    fn twice(&self) -> u32 {
        self * 2
    }
}

fn touch() {}

pub struct Pair {
    pub a: u32,
    pub b: u32,
}

// The argument itself, as an expression, a path and a token tree.
macro_rules! argument {
    ($e:expr, $p:path, $t:tt) => {
        #[corresponds($e)]
        pub fn arg_expr() -> u32 {
            1
        }
        #[corresponds($p)]
        pub fn arg_path() -> u32 {
            2
        }
        #[corresponds($t)]
        pub fn arg_tt() -> u32 {
            3
        }
    };
}
argument!(memcpy, memmove, memset);

// The outline: attributes, visibility (given and empty), ABI, generics,
// parameters, return type, where clause and the body as a block.
macro_rules! outline {
    ($m:meta, $doc:literal, $vis:vis, $novis:vis, $abi:literal, $lt:lifetime, $b:path,
     $x:ident, $t:ty, $p:pat, $pt:ty, $v:ident, $ret:ty, $body:block, $cty:ty) => {
        #[corresponds(strcat)]
        #[$m]
        #[doc = $doc]
        $vis extern $abi fn outline<$lt, T: $b, const N: $cty>($x: &$lt $t, $p: $pt, $v: T)
            -> $ret
        where
            T: $lt,
        $body

        #[corresponds(strchr)]
        $novis fn hidden() -> u32 {
            N_HIDDEN
        }
    };
}
const N_HIDDEN: u32 = 7;
pub fn hidden_value() -> u32 {
    hidden()
}
outline!(inline, "Own line.", pub, , "Rust", 'a, Twice, x, u32, (y, _), (u32, u32), v, u32,
    { *x + y + v.twice() + N as u32 }, usize);

// Expressions in every operand position; a fragment `1 + 2` keeps its
// grouping wherever it stands.
macro_rules! expressions {
    ($e:expr, $c:expr, $l:literal, $n:expr) => {
        #[corresponds(abs)]
        pub fn expressions() -> [u32; 12] {
            let a = [10u32, 20, 30, 40];
            let r = $e..$e;
            let cl = |z: u32| z * $e;
            [
                $e * 2,
                2 * $e,
                $e.pow(2),
                (10 - $e as i32) as u32,
                a[$e as usize],
                if $c { $e } else { 0 },
                match $e { 3 => $l, _ => 0 },
                r.start + r.end,
                cl($e),
                { $e } * $n,
                (($e)),
                { let v = $e; v } - $e,
            ]
        }
    };
}
expressions!(1u32 + 2, 1 + 2 == 3, 4, 1 + 1);

// Statements, patterns, items, types, lifetimes as labels, paths in
// expressions, patterns and types.
macro_rules! statements {
    ($s:stmt, $call:stmt, $last:stmt, $i:item, $p:pat, $pp:pat_param, $l:lifetime, $path:path,
     $t:ty, $e:expr) => {
        #[corresponds(strlen)]
        pub fn statements() -> u32 {
            $i
            $s
            $call
            let $p = (1u32, 2u32);
            let f = |$pp: u32| 1;
            let mut n = 0;
            $l: loop {
                n += 1;
                if n == 3 {
                    break $l;
                }
            }
            let pair: $path = Pair { a: 5, b: 6 };
            let $path { a, b: _ } = pair;
            let v: Vec<$t> = vec![$e; 2];
            let w = ::std::convert::identity::<$t>($e as $t);
            { $last }
            item() + f(0) + n + a + v.len() as u32 + w
        }
    };
}
statements!(let _a = 1, touch(), let _b = 2, fn item() -> u32 { 100 }, (_x, _y), _k, 'outer, Pair, u32,
    1 + 2);

// Fragments passed on through a second macro: groups inside groups, and
// an item that is itself a fragment.
macro_rules! inner {
    ($e:expr, $f:item) => {
        #[corresponds(nested)]
        pub fn nested() -> u32 {
            $f
            $e * 2 + from_item()
        }
    };
}
macro_rules! outer {
    ($e:expr, $f:item) => {
        inner!($e, $f);
    };
}
outer!(1 + 2, fn from_item() -> u32 { 1 });

macro_rules! annotated_item {
    ($i:item) => {
        #[corresponds(whole)]
        $i
    };
}
annotated_item!(
    /// Inside the fragment.
    #[inline]
    pub fn whole_item() -> u32 {
        9
    }
);
