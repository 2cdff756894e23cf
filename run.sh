#!/usr/bin/env bash
# Builds the program, starts the private demo server (with the `demo` database) and launches it.
# Arguments are passed on to the program.
#
# The demo server listens on 127.0.0.1:3312, or on the first free port from 3340 up when
# another program holds 3312; BRENLO_DEMO_PORT=PORT ./run.sh picks the port instead. Once
# running it is reused, on whatever port it has.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$repo"

# Tests point these at a folder, a build and a program of their own.
demo_dir=${BRENLO_DEMO_DIR:-$repo/.brenlo/demo-server}
build_dir=${BRENLO_BUILD_DIR:-$repo/build}
program=${BRENLO_RUN_PROGRAM:-$build_dir/src/brenlo}

./scripts/install-deps.sh

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j2 --target brenlo

# Something on this machine accepts connections on the port.
port_busy() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The port for a demo server that is not running yet: the one asked for, else the one it
# had last time (a saved login points there), else 3312, else the first free one from 3340.
choose_port() {
  if [ -n "${BRENLO_DEMO_PORT:-}" ]; then
    if port_busy "$BRENLO_DEMO_PORT"; then
      echo "El puerto $BRENLO_DEMO_PORT está ocupado por otro programa; elija otro con" \
           "BRENLO_DEMO_PORT=puerto ./run.sh" >&2
      return 1
    fi
    echo "$BRENLO_DEMO_PORT"
    return
  fi
  local candidates=()
  [ -s "$demo_dir/port" ] && candidates+=("$(cat "$demo_dir/port")")
  candidates+=(3312 $(seq 3340 3399))
  local port
  for port in "${candidates[@]}"; do
    if ! port_busy "$port"; then
      [ "$port" = 3312 ] || echo "El puerto 3312 está ocupado por otro programa; el servidor de" \
                                "demostración usa el $port." >&2
      echo "$port"
      return
    fi
  done
  echo "Los puertos 3312 y 3340 a 3399 están ocupados; elija otro con BRENLO_DEMO_PORT=puerto ./run.sh" >&2
  return 1
}

if ./scripts/server.sh status "$demo_dir"; then
  demo_port=$(cat "$demo_dir/port")
else
  demo_port=$(choose_port)
  ./scripts/server.sh start "$demo_dir" "$demo_port"
fi

# The password goes through an option file (mode 600) rather than the command line,
# where any local user could read it in the process list.
demo_client() {
  local cnf="$demo_dir/client.cnf"
  (umask 077; printf '[client]\nuser=root\npassword="%s"\nsocket="%s"\n' \
     "$(cat "$demo_dir/root.pass")" "$demo_dir/sock" > "$cnf")
  mariadb --defaults-file="$cnf" "$@"
}

# The demo database is created once; later runs keep whatever the user changed in it.
if [ -z "$(demo_client -N -B -e "SHOW DATABASES LIKE 'demo'")" ]; then
  echo "Creando la base de datos de demostración 'demo'..."
  demo_client < scripts/demo.sql
fi

echo "Servidor de demostración en 127.0.0.1:$demo_port (usuario root, contraseña en $demo_dir/root.pass)."
echo "Queda en marcha al salir; para pararlo: scripts/server.sh stop \"$demo_dir\""

# The program reads the password from the file (never from the environment or the
# command line) to prefill the login of a user who has no saved session yet; --conectar
# opens that login as the program starts.
BRENLO_DEMO_HOST=127.0.0.1 BRENLO_DEMO_PORT=$demo_port BRENLO_DEMO_USER=root \
BRENLO_DEMO_PASSWORD_FILE="$demo_dir/root.pass" \
  exec "$program" --conectar "$@"
