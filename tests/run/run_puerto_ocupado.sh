#!/usr/bin/env bash
# ./run.sh while port 3312 is held by a listener that is not its demo server: the demo
# server starts on another port and the program logs in to it; a second ./run.sh reuses
# that running server.
#
#   run_puerto_ocupado.sh REPO BUILD_DIR LOGIN_PROGRAM
set -euo pipefail

repo=$1
build=$2
login=$3

work=$(mktemp -d /tmp/brenlo-run.XXXXXX)
demo="$work/demo"
listener=
cleanup() {
  [ -n "$listener" ] && kill "$listener" 2>/dev/null
  "$repo/scripts/server.sh" stop "$demo" || true
  rm -rf "$work"
}
trap cleanup EXIT

busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Another program on 3312, unless one is there already.
if ! busy 3312; then
  perl -MIO::Socket::INET -e '
    my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 3312, Listen => 5)
      or die "no se pudo escuchar en 3312: $!\n";
    sleep 600' &
  listener=$!
  for _ in $(seq 1 50); do busy 3312 && break; sleep 0.1; done
  busy 3312 || { echo "nadie escucha en 3312" >&2; exit 1; }
fi

unset BRENLO_DEMO_PORT
run() {
  BRENLO_DEMO_DIR="$demo" BRENLO_BUILD_DIR="$build" BRENLO_RUN_PROGRAM="$login" \
    QT_QPA_PLATFORM=offscreen "$repo/run.sh" >"$work/out" 2>&1 || { cat "$work/out"; exit 1; }
  cat "$work/out"
}

run
port=$(cat "$demo/port")
[ "$port" != 3312 ] || { echo "el servidor de demostración quedó en 3312" >&2; exit 1; }
grep -q "El puerto 3312 está ocupado" "$work/out" || { echo "no avisó del puerto ocupado" >&2; exit 1; }
pid=$(cat "$demo/pid")

run
[ "$(cat "$demo/pid")" = "$pid" ] || { echo "no reutilizó el servidor en marcha" >&2; exit 1; }
[ "$(cat "$demo/port")" = "$port" ] || { echo "cambió de puerto" >&2; exit 1; }
echo "run.sh: servidor de demostración en el puerto $port, ingreso correcto dos veces"
