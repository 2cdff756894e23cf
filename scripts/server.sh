#!/usr/bin/env bash
# Manages a private MariaDB server: its own data folder, loopback only, its own port.
# The root password is generated at first start and kept in DIR/root.pass (mode 600).
#
#   scripts/server.sh start DIR PORT   initialise when needed and start
#   scripts/server.sh stop DIR         stop by the pid in DIR/pid and wait for it
#   scripts/server.sh status DIR       exit 0 when running
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "uso: $0 start|stop|status DIR [PORT]" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

running() {
  [ -f "$dir/pid" ] && kill -0 "$(cat "$dir/pid")" 2>/dev/null
}

client() {
  mariadb --no-defaults -uroot -S "$dir/sock" "$@"
}

case "$cmd" in
  start)
    port=${3:?falta el puerto}
    if running; then exit 0; fi
    rm -f "$dir/pid" "$dir/sock"
    if [ ! -d "$dir/data/mysql" ]; then
      mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
        --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1
    fi
    # Keep the socket path short: unix sockets are limited to about 100 characters.
    mariadbd --no-defaults --datadir="$dir/data" --user="$(id -un)" --port="$port" \
      --bind-address=127.0.0.1 --socket="$dir/sock" --pid-file="$dir/pid" \
      --log-error="$dir/err.log" --max-allowed-packet=64M --innodb-buffer-pool-size=512M \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci >/dev/null 2>&1 &
    server_pid=$!
    for _ in $(seq 1 300); do
      if [ -S "$dir/sock" ] && [ -f "$dir/pid" ]; then break; fi
      # A server that cannot start (a port already taken) ends at once: no use waiting.
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ ! -S "$dir/sock" ]; then
      case "$(tail -20 "$dir/err.log" 2>/dev/null)" in
        *"Address already in use"*)
          echo "El servidor no arrancó: el puerto $port está ocupado por otro programa." >&2;;
        *)
          echo "El servidor no arrancó; ver $dir/err.log" >&2
          tail -20 "$dir/err.log" >&2;;
      esac
      exit 1
    fi
    if [ ! -s "$dir/root.pass" ]; then
      umask 077
      head -c 18 /dev/urandom | base64 | tr -d '/+=' > "$dir/root.pass"
      chmod 600 "$dir/root.pass"
      # Through standard input: a command-line argument would show in the process list.
      client <<<"ALTER USER root@localhost IDENTIFIED BY '$(cat "$dir/root.pass")'; FLUSH PRIVILEGES;"
    fi
    echo "$port" > "$dir/port"
    ;;
  stop)
    if running; then
      pid=$(cat "$dir/pid")
      kill "$pid"
      for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    ;;
  status)
    running
    ;;
  *)
    echo "orden desconocida: $cmd" >&2; exit 2;;
esac
