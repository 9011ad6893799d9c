//! Safe wrappers over a few functions of the C library.

use std::ffi::{c_char, c_int, CStr};

use tavrix_macros::corresponds;

mod ffi {
    use std::ffi::{c_char, c_int};
    extern "C" {
        pub fn abs(n: c_int) -> c_int;
        pub fn strlen(s: *const c_char) -> usize;
        pub fn toupper(c: c_int) -> c_int;
    }
}

/// Returns the absolute value of `n`.
#[corresponds(abs)]
#[inline]
pub fn absolute(n: i32) -> i32 {
    // SAFETY: abs has no preconditions.
    unsafe { ffi::abs(n as c_int) }
}

/// Returns the length of `s` in bytes, without its terminating NUL.
#[corresponds(strlen)]
pub fn strlen(s: &CStr) -> usize {
    // SAFETY: `s` is NUL-terminated.
    unsafe { ffi::strlen(s.as_ptr() as *const c_char) }
}

/// Converts an ASCII letter to upper case.
#[corresponds(toupper)]
pub fn to_upper(c: u8) -> u8 {
    // SAFETY: toupper accepts any value of an unsigned char.
    unsafe { ffi::toupper(c_int::from(c)) as u8 }
}

/// The length of a C string, as a method.
pub struct Text<'a>(pub &'a CStr);

impl<'a> Text<'a> {
    /// Its length in bytes.
    #[corresponds(strlen)]
    pub fn len(&self) -> usize {
        strlen(self.0)
    }

    /// True when it holds no byte.
    #[corresponds(strlen)]
    pub fn is_empty(&self) -> bool {
        self.len() == 0
    }
}
