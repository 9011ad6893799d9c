//! Compiles the C++ core into a static archive linked into the macro.
//! Proc macros always build for the host, so only host settings are read.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Child, Command};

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

    let mut sources: Vec<PathBuf> = fs::read_dir(core)
        .expect("src/core")
        .map(|e| e.expect("dir entry").path())
        .filter(|p| p.extension().is_some_and(|x| x == "cpp"))
        .collect();
    sources.sort();

    // The core is always built optimized: it runs inside every user's compiler.
    let jobs: Vec<(PathBuf, std::io::Result<Child>)> = sources
        .iter()
        .map(|src| {
            let obj = out.join(src.file_stem().unwrap()).with_extension("o");
            let child = Command::new(&cxx)
                .args(["-std=c++17", "-O2", "-fPIC", "-Wall", "-Wextra", "-c"])
                .args(&user_flags)
                .arg(src)
                .arg("-o")
                .arg(&obj)
                .spawn();
            (obj, child)
        })
        .collect();
    let mut objects = Vec::new();
    for (obj, child) in jobs {
        run(child, &format!("{cxx} for {}", obj.display()));
        objects.push(obj);
    }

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
