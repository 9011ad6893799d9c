//! `#[corresponds(NAME)]`: documents a Rust function that wraps the C
//! library function NAME, with a link to NAME's manual page and a search
//! alias.
//!
//! The parsing is done by a C++ core. This file only flattens the
//! compiler's token streams into a buffer, calls the core, and rebuilds a
//! token stream from the buffer it returns, reusing the input's own tokens
//! and groups so that every span stays exact.

extern crate proc_macro;

use std::fmt::{self, Write};

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

const IDENT: u8 = 0;
const PUNCT: u8 = 1;
const LITERAL: u8 = 2;
const OPEN: u8 = 3;
const CLOSE: u8 = 4;
const COPY: u8 = 5;
const STRING: u8 = 6;
const PARSED: u8 = 7;

const SPAN_WHOLE: u32 = 1;
const SPAN_CLOSE: u32 = 2;
const CALL_SITE: u32 = u32::MAX;

/// One token of the core's buffer (`tvx_token`).
#[repr(C)]
#[derive(Clone, Copy)]
struct RawToken {
    kind: u8,
    flag: u8,
    reserved: u16,
    span: u32,
    text_off: u32,
    text_len: u32,
}

/// The core's result (`tvx_output`).
#[repr(C)]
struct RawOutput {
    tokens: *const RawToken,
    count: usize,
    text: *const u8,
    text_len: usize,
    owner: *mut std::ffi::c_void,
}

/// The core's input buffer (`tvx_input`), filled token by token.
#[repr(C)]
struct RawInput {
    _private: [u8; 0],
}

extern "C" {
    fn tvx_input_new() -> *mut RawInput;
    fn tvx_input_text(input: *mut RawInput, text: *const u8, len: usize);
    fn tvx_input_token(input: *mut RawInput, kind: u8, flag: u8);
    fn tvx_input_punct(input: *mut RawInput, ch: u32, joint: u8);
    fn tvx_expand_input(input: *const RawInput, n_arg: usize, out: *mut RawOutput) -> i32;
    fn tvx_input_free(input: *mut RawInput);
    fn tvx_release(out: *mut RawOutput);
}

/// Links the annotated function to NAME's page in section 3 of the C
/// library's manual and adds NAME as a documentation search alias.
#[proc_macro_attribute]
pub fn corresponds(attr: TokenStream, item: TokenStream) -> TokenStream {
    let mut input = Flat::new();
    input.push_stream(attr);
    let n_arg = input.count as usize;
    input.push_stream(item);

    let mut out = RawOutput {
        tokens: std::ptr::null(),
        count: 0,
        text: std::ptr::null(),
        text_len: 0,
        owner: std::ptr::null_mut(),
    };
    // SAFETY: the buffer outlives the call; the core writes only `out`.
    let status = unsafe { tvx_expand_input(input.buffer.0, n_arg, &mut out) };
    // SAFETY: on either status, `out` describes memory that the core keeps
    // alive until it is released.
    let (tokens, text) = unsafe {
        (
            slice_or_empty(out.tokens, out.count),
            slice_or_empty(out.text, out.text_len),
        )
    };
    let result = if status == 0 {
        Ok(input.rebuild(tokens, text))
    } else {
        Err(String::from_utf8_lossy(text).into_owned())
    };
    // SAFETY: `out` came from the core and is released once.
    unsafe { tvx_release(&mut out) };
    match result {
        Ok(stream) => stream,
        Err(why) => panic!("tavrix_macros: the expansion failed: {why}"),
    }
}

unsafe fn slice_or_empty<'a, T>(ptr: *const T, len: usize) -> &'a [T] {
    if ptr.is_null() || len == 0 {
        &[]
    } else {
        std::slice::from_raw_parts(ptr, len)
    }
}

/// The core's input buffer, owned. Texts are written into it through
/// `fmt::Write`, so that the compiler's display of a token goes straight
/// into the core's memory.
struct Buffer(*mut RawInput);

impl Buffer {
    fn new() -> Buffer {
        // SAFETY: no precondition; the buffer is freed once, on drop.
        let raw = unsafe { tvx_input_new() };
        assert!(
            !raw.is_null(),
            "tavrix_macros: the expansion failed: out of memory"
        );
        Buffer(raw)
    }
}

impl Write for Buffer {
    fn write_str(&mut self, s: &str) -> fmt::Result {
        // SAFETY: the buffer is live and `s` is valid for the call.
        unsafe { tvx_input_text(self.0, s.as_ptr(), s.len()) };
        Ok(())
    }
}

impl Drop for Buffer {
    fn drop(&mut self) {
        // SAFETY: made by tvx_input_new, freed once.
        unsafe { tvx_input_free(self.0) };
    }
}

/// The input streams as one flat buffer. Only the top-level trees are
/// kept, by the index of their token: a tree inside a group is found again
/// from its top-level group when an error or an insertion needs it.
struct Flat {
    buffer: Buffer,
    count: u32,
    top: Vec<(u32, Option<TokenTree>)>,
    /// Each group's opening token and the index just after its closing one.
    groups: Vec<(u32, u32)>,
}

impl Flat {
    fn new() -> Flat {
        Flat {
            buffer: Buffer::new(),
            count: 0,
            top: Vec::new(),
            groups: Vec::new(),
        }
    }

    /// Flattens a stream without recursion, so deep nesting cannot
    /// overflow the compiler's stack. Each tree crosses the bridge once, and
    /// its text is written straight into the buffer.
    fn push_stream(&mut self, stream: TokenStream) {
        // The streams left to finish, each with its group's delimiter and
        // its entry in `groups`.
        let mut outer: Vec<(proc_macro::token_stream::IntoIter, u8, usize)> = Vec::new();
        let mut iter = stream.into_iter();
        loop {
            let Some(tree) = iter.next() else {
                let Some((rest, delim, group)) = outer.pop() else {
                    return;
                };
                iter = rest;
                self.token(CLOSE, delim);
                self.groups[group].1 = self.count;
                continue;
            };
            let at = self.count;
            let at_top = outer.is_empty();
            match &tree {
                TokenTree::Ident(ident) => {
                    // Straight to `fmt::write`: `write!` adds layers of
                    // generic code, slow in an unoptimized build of this crate.
                    fmt::write(&mut self.buffer, format_args!("{ident}")).expect("writing");
                    self.token(IDENT, 0);
                }
                TokenTree::Punct(punct) => {
                    let joint = (punct.spacing() == Spacing::Joint) as u8;
                    // SAFETY: the buffer is live.
                    unsafe { tvx_input_punct(self.buffer.0, punct.as_char() as u32, joint) };
                    self.count += 1;
                }
                TokenTree::Literal(lit) => {
                    fmt::write(&mut self.buffer, format_args!("{lit}")).expect("writing");
                    self.token(LITERAL, 0);
                }
                TokenTree::Group(group) => {
                    let delim = delimiter_code(group.delimiter());
                    self.groups.push((at, 0));
                    let inner = group.stream().into_iter();
                    outer.push((
                        std::mem::replace(&mut iter, inner),
                        delim,
                        self.groups.len() - 1,
                    ));
                    self.token(OPEN, delim);
                }
            }
            if at_top {
                self.top.push((at, Some(tree)));
            }
        }
    }

    fn token(&mut self, kind: u8, flag: u8) {
        // SAFETY: the buffer is live.
        unsafe { tvx_input_token(self.buffer.0, kind, flag) };
        self.count += 1;
    }

    /// The index just after the tree of token `at`, a group or a leaf.
    fn tree_end(&self, at: u32, tree: &TokenTree) -> u32 {
        match tree {
            TokenTree::Group(_) => {
                let k = self.groups.binary_search_by_key(&at, |(open, _)| *open);
                self.groups[k.expect("a group's opening token")].1
            }
            _ => at + 1,
        }
    }

    /// Takes the top-level tree of token `at` out of the buffer, or makes a
    /// copy of a tree inside a group.
    fn take(&mut self, at: u32) -> TokenTree {
        let found = match self.top.binary_search_by_key(&at, |(i, _)| *i) {
            Ok(k) => self.top[k].1.take(),
            Err(_) => self.tree_at(at),
        };
        found.expect("each input tree is copied once")
    }

    /// The tree of token `at`: a top-level one as kept, one inside a group
    /// read again from its top-level group; none for a closing delimiter
    /// or a tree already taken.
    fn tree_at(&self, at: u32) -> Option<TokenTree> {
        let k = self.top.partition_point(|(i, _)| *i <= at).checked_sub(1)?;
        let (mut i, tree) = &self.top[k];
        let mut tree = tree.clone()?;
        while i < at {
            let TokenTree::Group(group) = &tree else {
                return None;
            };
            let mut j = i + 1;
            let mut inner = None;
            for t in group.stream() {
                let end = self.tree_end(j, &t);
                if at < end {
                    inner = Some(t);
                    break;
                }
                j = end;
            }
            tree = inner?;
            i = j;
        }
        Some(tree)
    }

    fn span(&self, site: Span, at: u32) -> Span {
        if at == CALL_SITE {
            return site;
        }
        match self.tree_at(at / 4) {
            Some(TokenTree::Group(g)) => match at % 4 {
                SPAN_WHOLE => g.span(),
                SPAN_CLOSE => g.span_close(),
                _ => g.span_open(),
            },
            Some(tree) => tree.span(),
            None => site,
        }
    }

    /// Builds the output stream: copies come from the input by index, new
    /// tokens are made from their text.
    fn rebuild(&mut self, tokens: &[RawToken], text: &[u8]) -> TokenStream {
        let site = Span::call_site();
        let text_of = |t: &RawToken| {
            let bytes = &text[t.text_off as usize..(t.text_off + t.text_len) as usize];
            std::str::from_utf8(bytes).expect("the core writes UTF-8")
        };
        // Each level: the group being built (delimiter, span) and its trees.
        let mut levels: Vec<(Delimiter, Span, Vec<TokenTree>)> =
            vec![(Delimiter::None, site, Vec::new())];
        for t in tokens {
            let tree = match t.kind {
                COPY => self.take(t.span),
                IDENT => TokenTree::Ident(Ident::new(text_of(t), self.span(site, t.span))),
                PUNCT => {
                    let ch = text_of(t).chars().next().expect("a punctuation character");
                    let spacing = if t.flag != 0 {
                        Spacing::Joint
                    } else {
                        Spacing::Alone
                    };
                    let mut p = Punct::new(ch, spacing);
                    p.set_span(self.span(site, t.span));
                    TokenTree::Punct(p)
                }
                STRING => {
                    let mut lit = Literal::string(text_of(t));
                    lit.set_span(self.span(site, t.span));
                    TokenTree::Literal(lit)
                }
                PARSED => {
                    let parsed: TokenStream = text_of(t)
                        .parse()
                        .unwrap_or_else(|e| panic!("invalid token stream: {e}"));
                    levels.last_mut().expect("a level").2.extend(parsed);
                    continue;
                }
                OPEN => {
                    levels.push((delimiter(t.flag), self.span(site, t.span), Vec::new()));
                    continue;
                }
                CLOSE => {
                    let (delim, span, trees) = levels.pop().expect("a group is open");
                    let mut g = Group::new(delim, trees.into_iter().collect());
                    g.set_span(span);
                    TokenTree::Group(g)
                }
                other => panic!("unknown output token kind {other}"),
            };
            levels.last_mut().expect("a level").2.push(tree);
        }
        let (_, _, trees) = levels.pop().expect("the top level");
        trees.into_iter().collect()
    }
}

fn delimiter_code(d: Delimiter) -> u8 {
    match d {
        Delimiter::None => 0,
        Delimiter::Parenthesis => 1,
        Delimiter::Brace => 2,
        Delimiter::Bracket => 3,
    }
}

fn delimiter(code: u8) -> Delimiter {
    match code {
        1 => Delimiter::Parenthesis,
        2 => Delimiter::Brace,
        3 => Delimiter::Bracket,
        _ => Delimiter::None,
    }
}
