#!/usr/bin/env bash
# Manages a private MariaDB server: its own data folder, loopback only, its own port.
# The root password is generated at first start and kept in DIR/root.pass (mode 600).
# The server also takes TLS connections, with a certificate for 127.0.0.1 and localhost
# signed by a private CA; both are made at first start in DIR/tls, with a client
# certificate from the same CA (for accounts that REQUIRE X509) and a second CA that signed
# nothing the server holds. Plain connections keep working.
#
#   scripts/server.sh start DIR PORT [plain]
#                                      initialise when needed and start ("plain": no TLS,
#                                      a small buffer pool)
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

# Elliptic-curve keys: quick to make, and the server and the client library take them.
make_certificates() {
  local t="$dir/tls"
  [ -s "$t/other-ca.pem" ] && return 0
  rm -rf "$t"
  mkdir -p "$t"
  (
    umask 077
    cd "$t"
    local key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
    openssl req -x509 "${key[@]}" -days 3650 -subj "/CN=Brenlo test CA" \
      -keyout ca-key.pem -out ca.pem
    openssl req "${key[@]}" -subj "/CN=localhost" -keyout server-key.pem -out server.csr
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > server.ext
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 3650 \
      -extfile server.ext -out server.pem
    openssl req "${key[@]}" -subj "/CN=brenlo-client" -keyout client-key.pem -out client.csr
    openssl x509 -req -in client.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 3650 \
      -out client.pem
    openssl req -x509 "${key[@]}" -days 3650 -subj "/CN=Another CA" \
      -keyout other-ca-key.pem -out other-ca.pem
    rm -f ./*.csr ./*.srl
  ) >"$dir/tls.log" 2>&1 || { echo "No se pudieron crear los certificados; ver $dir/tls.log" >&2; exit 1; }
}

case "$cmd" in
  start)
    port=${3:?falta el puerto}
    variant=${4:-}
    if running; then exit 0; fi
    server_options=(--innodb-buffer-pool-size=512M)
    if [ "$variant" = plain ]; then
      server_options=(--innodb-buffer-pool-size=32M --skip-ssl)
    else
      make_certificates
      server_options+=(--ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server.pem"
                       --ssl-key="$dir/tls/server-key.pem")
    fi
    rm -f "$dir/pid" "$dir/sock"
    if [ ! -d "$dir/data/mysql" ]; then
      mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
        --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1
    fi
    # Keep the socket path short: unix sockets are limited to about 100 characters.
    mariadbd --no-defaults --datadir="$dir/data" --user="$(id -un)" --port="$port" \
      --bind-address=127.0.0.1 --socket="$dir/sock" --pid-file="$dir/pid" \
      --log-error="$dir/err.log" --max-allowed-packet=64M "${server_options[@]}" \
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
