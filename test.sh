#!/usr/bin/env bash
# Builds everything and runs the whole test suite against a private MariaDB test server,
# which is stopped again on exit when this run started it.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$repo"

test_dir="$repo/.brenlo/test-server"
test_port=${BRENLO_TEST_PORT:-3313}   # another port lets a second checkout test alongside

./scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2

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

ctest --test-dir build --output-on-failure
