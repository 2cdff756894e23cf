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
# Beside it, for the TLS and tunnel tests: a server without TLS and a private sshd, on ports
# that follow the test port (3313 gives 4313 and 2233).
plain_dir="$repo/.brenlo/test-server-plain"
plain_port=$((test_port + 1000))
sshd_dir="$repo/.brenlo/test-sshd"
sshd_port=$((test_port - 1080))

./scripts/install-deps.sh

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_extra[@]}"
cmake --build "$build_dir" -j2

# Stop the servers on exit, but only those this run started: a server that was already
# running belongs to someone else's session.
started=()
stop_started() {
  for s in "${started[@]}"; do eval "$s"; done
}
trap stop_started EXIT
if ! ./scripts/server.sh status "$test_dir"; then
  started+=('./scripts/server.sh stop "$test_dir"')
fi
./scripts/server.sh start "$test_dir" "$test_port"
if ! ./scripts/server.sh status "$plain_dir"; then
  started+=('./scripts/server.sh stop "$plain_dir"')
fi
./scripts/server.sh start "$plain_dir" "$plain_port" plain
if ! ./scripts/sshd.sh status "$sshd_dir"; then
  started+=('./scripts/sshd.sh stop "$sshd_dir"')
fi
./scripts/sshd.sh start "$sshd_dir" "$sshd_port"

export BRENLO_TEST_HOST=127.0.0.1
export BRENLO_TEST_PORT=$test_port
export BRENLO_TEST_USER=root
export BRENLO_TEST_PASSWORD_FILE="$test_dir/root.pass"
export BRENLO_TEST_TLS_DIR="$test_dir/tls"
export BRENLO_TEST_PLAIN_PORT=$plain_port
export BRENLO_TEST_PLAIN_PASSWORD_FILE="$plain_dir/root.pass"
export BRENLO_TEST_SSH_DIR=$sshd_dir
export BRENLO_TEST_SSH_PORT=$sshd_port

ctest --test-dir "$build_dir" --output-on-failure "$@"
