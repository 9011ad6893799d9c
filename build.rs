//! Compiles the C++ core into a static archive linked into the macro.
//! Proc macros always build for the host, so only host settings are read.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Child, Command};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::thread;

fn host_var(name: &str) -> Option<String> {
    println!("cargo:rerun-if-env-changed=HOST_{name}");
    println!("cargo:rerun-if-env-changed={name}");
    env::var(format!("HOST_{name}"))
        .or_else(|_| env::var(name))
        .ok()
        .filter(|v| !v.trim().is_empty())
}

fn run(child: std::io::Result<Child>, what: &str) {
    let status = child
        .and_then(|mut c| c.wait())
        .unwrap_or_else(|e| panic!("cannot run {what}: {e}"));
    assert!(status.success(), "{what} failed with {status}");
}

fn main() {
    let core = Path::new("src/core");
    println!("cargo:rerun-if-changed={}", core.display());
    let out = PathBuf::from(env::var("OUT_DIR").expect("OUT_DIR"));
    let cxx = host_var("CXX").unwrap_or_else(|| "c++".into());
    let ar = host_var("AR").unwrap_or_else(|| "ar".into());
    let user_flags: Vec<String> = host_var("CXXFLAGS")
        .map(|f| f.split_whitespace().map(String::from).collect())
        .unwrap_or_default();

    let mut sources: Vec<(u64, PathBuf)> = fs::read_dir(core)
        .expect("src/core")
        .map(|e| e.expect("dir entry"))
        .filter(|e| e.path().extension().is_some_and(|x| x == "cpp"))
        .map(|e| (e.metadata().map_or(0, |m| m.len()), e.path()))
        .collect();
    // Largest first, so that the longest compilations do not start last.
    sources.sort_by(|a, b| b.0.cmp(&a.0).then_with(|| a.1.cmp(&b.1)));
    let objects: Vec<PathBuf> = sources
        .iter()
        .map(|(_, src)| out.join(src.file_stem().unwrap()).with_extension("o"))
        .collect();

    // The core is always built optimized: it runs inside every user's compiler.
    // As many compilations at once as there are cores.
    let workers = thread::available_parallelism().map_or(1, |n| n.get());
    let next = AtomicUsize::new(0);
    thread::scope(|scope| {
        for _ in 0..workers.min(sources.len()) {
            scope.spawn(|| loop {
                let i = next.fetch_add(1, Ordering::Relaxed);
                let Some((_, src)) = sources.get(i) else { break };
                let obj = &objects[i];
                run(
                    Command::new(&cxx)
                        .args(["-std=c++17", "-O2", "-fPIC", "-Wall", "-Wextra", "-c"])
                        .args(&user_flags)
                        .arg(src)
                        .arg("-o")
                        .arg(obj)
                        .spawn(),
                    &format!("{cxx} for {}", obj.display()),
                );
            });
        }
    });

    let archive = out.join("libtavrix_core.a");
    let _ = fs::remove_file(&archive);
    run(
        Command::new(&ar)
            .arg("crs")
            .arg(&archive)
            .args(&objects)
            .spawn(),
        &ar,
    );
    println!("cargo:rustc-link-search=native={}", out.display());
    println!("cargo:rustc-link-lib=static=tavrix_core");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}
