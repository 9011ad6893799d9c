//! `#[corresponds(NAME)]`: documents a Rust function that wraps the C
//! library function NAME, with a link to NAME's manual page and a search
//! alias.
//!
//! The parsing is done by a C++ core. This file only flattens the
//! compiler's token streams into a buffer, calls the core, and rebuilds a
//! token stream from the buffer it returns, reusing the input's own tokens
//! and groups so that every span stays exact.

extern crate proc_macro;

use std::fmt::Write;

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

extern "C" {
    fn tvx_expand(
        tokens: *const RawToken,
        n_arg: usize,
        n_item: usize,
        text: *const u8,
        text_len: usize,
        out: *mut RawOutput,
    ) -> i32;
    fn tvx_release(out: *mut RawOutput);
}

/// Links the annotated function to NAME's page in section 3 of the C
/// library's manual and adds NAME as a documentation search alias.
#[proc_macro_attribute]
pub fn corresponds(attr: TokenStream, item: TokenStream) -> TokenStream {
    let mut input = Flat::default();
    input.push_stream(attr);
    let n_arg = input.tokens.len();
    input.push_stream(item);
    let n_item = input.tokens.len() - n_arg;

    let mut out = RawOutput {
        tokens: std::ptr::null(),
        count: 0,
        text: std::ptr::null(),
        text_len: 0,
        owner: std::ptr::null_mut(),
    };
    // SAFETY: the buffers outlive the call; the core writes only `out`.
    let status = unsafe {
        tvx_expand(
            input.tokens.as_ptr(),
            n_arg,
            n_item,
            input.text.as_ptr(),
            input.text.len(),
            &mut out,
        )
    };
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

/// The input streams as one flat buffer; `trees[i]` is the token tree that
/// token `i` came from (none for the closing token of a group).
#[derive(Default)]
struct Flat {
    tokens: Vec<RawToken>,
    text: String,
    trees: Vec<Option<TokenTree>>,
}

impl Flat {
    /// Flattens a stream without recursion, so deep nesting cannot
    /// overflow the compiler's stack. Each tree crosses the bridge once, and
    /// its text is written straight into the buffer.
    fn push_stream(&mut self, stream: TokenStream) {
        let mut open: Vec<(proc_macro::token_stream::IntoIter, u8)> = vec![(stream.into_iter(), 0)];
        while let Some((iter, _)) = open.last_mut() {
            let start = self.text.len();
            let Some(tree) = iter.next() else {
                let (_, delim) = open.pop().expect("a stream is open");
                if !open.is_empty() {
                    self.push(CLOSE, delim, start, None);
                }
                continue;
            };
            let (kind, flag) = match &tree {
                TokenTree::Ident(ident) => {
                    write!(self.text, "{ident}").expect("writing to a String");
                    (IDENT, 0)
                }
                TokenTree::Punct(punct) => {
                    self.text.push(punct.as_char());
                    (PUNCT, (punct.spacing() == Spacing::Joint) as u8)
                }
                TokenTree::Literal(lit) => {
                    write!(self.text, "{lit}").expect("writing to a String");
                    (LITERAL, 0)
                }
                TokenTree::Group(group) => {
                    let delim = delimiter_code(group.delimiter());
                    open.push((group.stream().into_iter(), delim));
                    (OPEN, delim)
                }
            };
            self.push(kind, flag, start, Some(tree));
        }
    }

    fn push(&mut self, kind: u8, flag: u8, start: usize, tree: Option<TokenTree>) {
        self.tokens.push(RawToken {
            kind,
            flag,
            reserved: 0,
            span: 0,
            text_off: start as u32,
            text_len: (self.text.len() - start) as u32,
        });
        self.trees.push(tree);
    }

    fn span(&self, site: Span, at: u32) -> Span {
        if at == CALL_SITE {
            return site;
        }
        match &self.trees[(at / 4) as usize] {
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
                COPY => self.trees[t.span as usize]
                    .take()
                    .expect("each input tree is copied once"),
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
