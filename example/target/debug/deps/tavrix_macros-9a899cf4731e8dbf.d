/work/main/example/target/debug/deps/tavrix_macros-9a899cf4731e8dbf.d: /work/main/src/lib.rs

/work/main/example/target/debug/deps/libtavrix_macros-9a899cf4731e8dbf.so: /work/main/src/lib.rs

/work/main/src/lib.rs:
