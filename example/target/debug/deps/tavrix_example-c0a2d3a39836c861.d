/work/main/example/target/debug/deps/tavrix_example-c0a2d3a39836c861.d: src/lib.rs

/work/main/example/target/debug/deps/libtavrix_example-c0a2d3a39836c861.rlib: src/lib.rs

/work/main/example/target/debug/deps/libtavrix_example-c0a2d3a39836c861.rmeta: src/lib.rs

src/lib.rs:
