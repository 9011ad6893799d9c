#!/usr/bin/env bash
# The core under the memory checkers:
#  1. the C++ tests built with ASan and UBSan (leak checking on);
#  2. the C++ tests under valgrind memcheck, sharded over the cores: no
#     leak, no invalid access, no use of undefined values;
#  3. the end-to-end tests with the core built under UBSan. ASan cannot run
#     inside rustc: its binary links jemalloc as malloc, and the ASan
#     runtime crashes while starting there, so (1) and (2) cover memory
#     errors.
# Prints one line per step and a closing "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
passed=0
failed=0
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

step() {
  local name=$1
  shift
  if "$@" >"$log/out" 2>&1; then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    tail -n 60 "$log/out" | sed 's/^/     /'
  fi
}

# Configures and builds into $1 with the remaining cmake options.
build() {
  local dir=$1
  shift
  if ! { cmake -S . -B "$dir" "$@" && cmake --build "$dir" -j"$jobs"; } >"$log/build" 2>&1; then
    cat "$log/build"
    return 1
  fi
}

asan_ubsan_unit_tests() {
  build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTVX_SANITIZE=ON -DTVX_WERROR=ON &&
    ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
      UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build/sanitize -j"$jobs" --output-on-failure
}

# The core registers its own stack with valgrind in test builds (stack.cpp),
# so the stack switch needs no --max-stackframe: any larger value would make
# valgrind take the switch for one huge frame. The only other output is the
# notice about the 512 MiB mapping itself, which is dropped from the logs.
memcheck_unit_tests() {
  build build/valgrind -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVX_WERROR=ON || return 1
  local shards=$jobs pids=() status=0 i
  for ((i = 0; i < shards; i++)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
      valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
      --errors-for-leak-kinds=definite,indirect,possible --show-leak-kinds=definite,indirect,possible \
      --log-file="$log/memcheck.$i" build/valgrind/core_tests --gtest_brief=1 \
      >"$log/tests.$i" 2>&1 &
    pids+=($!)
  done
  for ((i = 0; i < shards; i++)); do
    if ! wait "${pids[$i]}"; then
      status=1
      echo "shard $i:"
      grep -v 'set address range perms: large range' "$log/memcheck.$i" | grep -v '^==[0-9]*== *$'
      grep -E 'FAILED|Failure' "$log/tests.$i"
    fi
  done
  grep -h 'ERROR SUMMARY' "$log"/memcheck.* | sort | uniq -c
  return $status
}

ubsan_end_to_end() {
  local flags="-fsanitize=undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  HOST_CXXFLAGS="$flags" RUSTFLAGS="-C link-arg=-lubsan" CARGO_TARGET_DIR=target/e2e-ubsan \
    TVX_E2E_TARGET=target/e2e-ubsan TVX_HOSTILE_TARGET=target/e2e-ubsan-hostile \
    bash -c 'python3 tests/e2e/run.py && tests/e2e/hostile/run.sh'
}

step "C++ tests under ASan and UBSan" asan_ubsan_unit_tests
step "C++ tests under valgrind memcheck" memcheck_unit_tests
step "end-to-end tests with the core under UBSan" ubsan_end_to_end
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
