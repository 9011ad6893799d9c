//! Functions of every shape, each documented by `corresponds`; the tests
//! call them to show that the expansion keeps their meaning.
#![deny(warnings)]

use tavrix_macros::corresponds;

/// Its own summary line.
#[corresponds(abs)]
#[inline]
#[must_use]
pub fn absolute(n: i32) -> i32 {
    n.abs()
}

#[corresponds(strlen)]
pub fn strlen(s: &[u8]) -> usize {
    s.iter().position(|&b| b == 0).unwrap_or(s.len())
}

#[corresponds(r#type)]
pub(crate) const unsafe extern "C" fn typed<'a>(x: &'a u8) -> &'a u8 {
    #![allow(unused_unsafe)]
    unsafe { x }
}

#[corresponds(größe)]
pub async fn sized() -> usize {
    1
}

/// Holds a value.
pub struct Holder<T>(pub T);

impl<T: Clone> Holder<T> {
    #[corresponds(memcpy)]
    pub fn get(&self) -> T
    where
        T: Default,
    {
        self.0.clone()
    }

    #[corresponds(free)]
    pub fn into_inner(self: Box<Self>) -> T {
        self.0
    }
}

macro_rules! wrap {
    ($vis:vis $name:ident, $e:expr, $t:ty, $s:stmt, $l:lifetime) => {
        #[corresponds(wrapped)]
        $vis fn $name() -> $t {
            {
                $s
            }
            $l: loop {
                break $l;
            }
            $e * 2
        }
    };
}

wrap!(pub six, 1 + 2, i32, let _a = 1, 'outer);

pub fn types_are_kept() -> u32 {
    // SAFETY: the argument outlives the call.
    let x = unsafe { *typed(&7) };
    u32::from(x)
}
