//! `#[corresponds(NAME)]`: documents a Rust function that wraps the C
//! library function NAME, with a link to NAME's manual page and a search
//! alias.
//!
//! The parsing is done by a C++ core. The bridge flattens the compiler's
//! token streams into a buffer, calls the core, and rebuilds a token stream
//! from the buffer it returns, reusing the input's own tokens and groups so
//! that every span stays exact.

extern crate proc_macro;

// build.rs compiles the bridge optimized when it can; rustdoc is not told
// where that crate is.
#[cfg(any(not(tvx_bridge_crate), doc))]
#[path = "bridge.rs"]
mod bridge;
#[cfg(all(tvx_bridge_crate, not(doc)))]
extern crate tavrix_bridge as bridge;

use proc_macro::TokenStream;

extern "C" {
    fn tvx_expand(
        tokens: *const bridge::RawToken,
        n_arg: usize,
        n_item: usize,
        text: *const u8,
        text_len: usize,
        out: *mut bridge::RawOutput,
    ) -> i32;
    fn tvx_release(out: *mut bridge::RawOutput);
}

/// Links the annotated function to NAME's page in section 3 of the C
/// library's manual and adds NAME as a documentation search alias.
#[proc_macro_attribute]
pub fn corresponds(attr: TokenStream, item: TokenStream) -> TokenStream {
    let core = bridge::Core {
        expand: tvx_expand,
        release: tvx_release,
    };
    bridge::expand(attr, item, &core)
}
