#!/usr/bin/env bash
# Builds everything and runs the whole test suite against a private MariaDB test server,
# which is stopped again on exit when this run started it.
#
#   ./test.sh          the normal build (build/)
#   ./test.sh --asan   a build with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)
# Any further arguments go to ctest (e.g. -R '^db/').
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$repo"

build_dir=build
cmake_extra=()
if [ "${1:-}" = "--asan" ]; then
  shift
  build_dir=build-asan
  cmake_extra=(-DBRENLO_SANITIZE=ON)
  # Any report fails the test that caused it; Qt's own allocations kept until exit are not
  # leaks worth reporting.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi

test_dir="$repo/.brenlo/test-server"
test_port=${BRENLO_TEST_PORT:-3313}   # another port lets a second checkout test alongside

./scripts/install-deps.sh

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_extra[@]}"
cmake --build "$build_dir" -j2

# Stop the server on exit, but only when this run started it: a server that was already
# running belongs to someone else's session.
if ! ./scripts/server.sh status "$test_dir"; then
  trap './scripts/server.sh stop "$test_dir"' EXIT
fi
./scripts/server.sh start "$test_dir" "$test_port"

export BRENLO_TEST_HOST=127.0.0.1
export BRENLO_TEST_PORT=$test_port
export BRENLO_TEST_USER=root
export BRENLO_TEST_PASSWORD_FILE="$test_dir/root.pass"

ctest --test-dir "$build_dir" --output-on-failure "$@"
