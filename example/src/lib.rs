//! Safe wrappers over a few functions of the C library.
//!
//! Each wrapper names its C function with `#[corresponds(NAME)]`: its page
//! links to NAME's manual page, and searching these docs for NAME finds it.

use std::ffi::{c_int, CStr};

use tavrix_macros::corresponds;

mod ffi {
    use std::ffi::{c_char, c_int};
    extern "C" {
        pub fn abs(n: c_int) -> c_int;
        pub fn getpid() -> c_int;
        pub fn isdigit(c: c_int) -> c_int;
        pub fn strlen(s: *const c_char) -> usize;
        pub fn toupper(c: c_int) -> c_int;
    }
}

/// Returns the absolute value of `n`.
///
/// `None` for `i32::MIN`, whose absolute value does not fit in an `i32`
/// (C leaves that case undefined).
#[corresponds(abs)]
#[inline]
pub fn absolute(n: i32) -> Option<i32> {
    if n == i32::MIN {
        return None;
    }
    // SAFETY: abs is defined for every other value.
    Some(unsafe { ffi::abs(n) })
}

/// Returns the length of `s` in bytes, without its terminating NUL.
#[corresponds(strlen)]
pub fn strlen(s: &CStr) -> usize {
    // SAFETY: `s` is NUL-terminated.
    unsafe { ffi::strlen(s.as_ptr()) }
}

#[corresponds(toupper)]
/// Converts an ASCII letter to upper case; other bytes come back unchanged.
pub fn to_upper(c: u8) -> u8 {
    // SAFETY: toupper accepts any value of an unsigned char.
    unsafe { ffi::toupper(c_int::from(c)) as u8 }
}

/// Tells whether `c` is a decimal digit, `0` to `9`.
#[corresponds(isdigit)]
pub fn is_digit(c: u8) -> bool {
    // SAFETY: isdigit accepts any value of an unsigned char.
    unsafe { ffi::isdigit(c_int::from(c)) != 0 }
}

#[corresponds(getpid)]
pub fn process_id() -> i32 {
    // SAFETY: getpid has no preconditions and always succeeds.
    unsafe { ffi::getpid() }
}

/// Shows a C name that is a Rust keyword, such as `type`: it is written as
/// the raw identifier `r#type`, and the `r#` stays in the name.
#[corresponds(r#type)]
pub fn keyword_named() {}

/// A borrowed C string.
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
