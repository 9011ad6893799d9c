//! Compiles the C++ core into a static archive linked into the macro.
//! Proc macros always build for the host, so only host settings are read.
//! Plain loops throughout: compiling this script is part of every cold build.

use std::env;
use std::fs;
use std::io;
use std::path::{Path, PathBuf};
use std::process::{Child, Command, ExitStatus};
use std::thread;
use std::time::Duration;

const CORE: &str = "src/core";

fn host_var(name: &str) -> Option<String> {
    println!("cargo:rerun-if-env-changed=HOST_{name}");
    println!("cargo:rerun-if-env-changed={name}");
    let value = env::var(format!("HOST_{name}"))
        .or_else(|_| env::var(name))
        .ok()?;
    if value.trim().is_empty() {
        None
    } else {
        Some(value)
    }
}

// The standard headers that a file reaches through the core's own headers,
// each counted once: their names go into `seen`.
fn std_headers(file: &Path, seen: &mut Vec<String>) -> u64 {
    let text = fs::read_to_string(file).unwrap_or_default();
    let mut count = 0;
    for line in text.lines() {
        let Some(name) = line.strip_prefix("#include ") else {
            continue;
        };
        let name = name.trim();
        if seen.iter().any(|s| s == name) {
            continue;
        }
        seen.push(name.to_string());
        count += match name.strip_prefix('"').and_then(|n| n.strip_suffix('"')) {
            Some(header) => std_headers(&Path::new(CORE).join(header), seen),
            None => 1,
        };
    }
    count
}

// A source's expected compile time in bytes of source: its own size, and a
// fixed amount for each standard header, which dominates in small files.
fn cost(source: &Path) -> u64 {
    const STD_HEADER_BYTES: u64 = 1500;
    let own = fs::metadata(source).map_or(0, |m| m.len());
    own + STD_HEADER_BYTES * std_headers(source, &mut Vec::new())
}

fn check(status: io::Result<ExitStatus>, what: &str) {
    match status {
        Ok(s) => assert!(s.success(), "{what} failed with {s}"),
        Err(e) => panic!("cannot run {what}: {e}"),
    }
}

fn main() {
    println!("cargo:rerun-if-changed={CORE}");
    let out = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let cxx = host_var("CXX").unwrap_or_else(|| "c++".into());
    let ar = host_var("AR").unwrap_or_else(|| "ar".into());
    let user_flags = host_var("CXXFLAGS").unwrap_or_default();

    let mut pending: Vec<(u64, PathBuf)> = Vec::new();
    for entry in fs::read_dir(CORE).expect("src/core") {
        let path = entry.expect("dir entry").path();
        if path.extension().is_some_and(|x| x == "cpp") {
            pending.push((cost(&path), path));
        }
    }

    // The core is always built optimized: it runs inside every user's
    // compiler. -O1, since this build is on the critical path of every crate
    // that uses the macro: -O2 reads about 11% faster but compiles a third
    // longer.
    // One compilation per core, the costliest first so that the longest
    // compilations do not start last.
    let slots = thread::available_parallelism().map_or(1, |n| n.get());
    let mut running: Vec<(Child, String)> = Vec::new();
    let mut objects: Vec<PathBuf> = Vec::new();
    while !pending.is_empty() || !running.is_empty() {
        while running.len() < slots && !pending.is_empty() {
            let mut next = 0;
            for (i, (c, path)) in pending.iter().enumerate() {
                let (best, best_path) = &pending[next];
                if c > best || (c == best && path < best_path) {
                    next = i;
                }
            }
            let (_, src) = pending.swap_remove(next);
            let obj = out.join(src.file_stem().unwrap()).with_extension("o");
            let what = format!("{cxx} for {}", src.display());
            let child = Command::new(&cxx)
                .args(["-std=c++17", "-O1", "-fPIC", "-Wall", "-Wextra", "-c"])
                .args(user_flags.split_whitespace())
                .arg(&src)
                .arg("-o")
                .arg(&obj)
                .spawn()
                .unwrap_or_else(|e| panic!("cannot run {what}: {e}"));
            running.push((child, what));
            objects.push(obj);
        }
        let mut i = 0;
        let mut finished = false;
        while i < running.len() {
            match running[i].0.try_wait() {
                Ok(None) => i += 1,
                done => {
                    let (_, what) = running.swap_remove(i);
                    check(done.map(Option::unwrap), &what);
                    finished = true;
                }
            }
        }
        if !finished {
            thread::sleep(Duration::from_millis(1));
        }
    }

    let archive = out.join("libtavrix_core.a");
    let _ = fs::remove_file(&archive);
    let status = Command::new(&ar)
        .arg("crs")
        .arg(&archive)
        .args(&objects)
        .status();
    check(status, &ar);
    println!("cargo:rustc-link-search=native={}", out.display());
    println!("cargo:rustc-link-lib=static=tavrix_core");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}
