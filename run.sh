#!/usr/bin/env bash
# Builds the program, starts the private demo server (with the `demo` database) and launches it.
# Arguments are passed on to the program.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$repo"

demo_dir="$repo/.brenlo/demo-server"
demo_port=3312

./scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2 --target brenlo

./scripts/server.sh start "$demo_dir" "$demo_port"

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
# command line) to prefill the login of a user who has no saved session yet.
BRENLO_DEMO_HOST=127.0.0.1 BRENLO_DEMO_PORT=$demo_port BRENLO_DEMO_USER=root \
BRENLO_DEMO_PASSWORD_FILE="$demo_dir/root.pass" \
  exec ./build/src/brenlo "$@"
