#!/usr/bin/env bash
# Manages a private SSH server for the tunnel tests: loopback only, its own port, its own
# throwaway host key, no system service. Runs as root (sshd switches to the logged-in user).
# Made at first start in DIR:
#   host_ed25519          the server's host key
#   id_ed25519            a client key with a pass phrase (in id_ed25519.pass), authorised
#                         for the user running this script (key only)
#   password.user, .pass  an account that logs in with a password only (a system user
#                         without a shell, created when missing; its password is one for
#                         the machine, kept in /var/lib/brenlo-test-ssh, so that checkouts
#                         testing side by side do not change it under each other)
#
#   scripts/sshd.sh start DIR PORT
#   scripts/sshd.sh stop DIR         the server and the sessions it started
#   scripts/sshd.sh restart DIR PORT
#   scripts/sshd.sh status DIR       exit 0 when running
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "uso: $0 start|stop|restart|status DIR [PORT]" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
password_user=brenlo-ssh
machine_dir=/var/lib/brenlo-test-ssh

running() {
  [ -f "$dir/sshd.pid" ] && kill -0 "$(cat "$dir/sshd.pid")" 2>/dev/null
}

prepare() {
  (
    umask 077
    [ -s "$dir/host_ed25519" ] || ssh-keygen -q -t ed25519 -N '' -C brenlo-test-host -f "$dir/host_ed25519"
    if [ ! -s "$dir/id_ed25519" ]; then
      head -c 12 /dev/urandom | base64 | tr -d '/+=' > "$dir/id_ed25519.pass"
      ssh-keygen -q -t ed25519 -N "$(cat "$dir/id_ed25519.pass")" -C brenlo-test-client -f "$dir/id_ed25519"
    fi
    cp "$dir/id_ed25519.pub" "$dir/authorized_keys"
    mkdir -p "$machine_dir"
    [ -s "$machine_dir/password" ] || head -c 12 /dev/urandom | base64 | tr -d '/+=' > "$machine_dir/password"
    cp "$machine_dir/password" "$dir/password.pass"
  )
  echo "$password_user" > "$dir/password.user"
  if ! id "$password_user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$password_user"
  fi
  # Through standard input, never the command line.
  printf '%s:%s\n' "$password_user" "$(cat "$machine_dir/password")" | chpasswd
}

start() {
  local port=$1
  if running; then return 0; fi
  prepare
  cat > "$dir/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $dir/host_ed25519
PidFile $dir/sshd.pid
AuthorizedKeysFile $dir/authorized_keys
UsePAM no
StrictModes no
PermitRootLogin prohibit-password
PasswordAuthentication yes
KbdInteractiveAuthentication no
AllowTcpForwarding local
PermitTTY no
X11Forwarding no
AllowAgentForwarding no
CONF
  mkdir -p /run/sshd
  rm -f "$dir/sshd.pid"
  /usr/sbin/sshd -f "$dir/sshd_config" -E "$dir/sshd.log"
  for _ in $(seq 1 100); do running && break; sleep 0.05; done
  running || { echo "sshd no arrancó; ver $dir/sshd.log" >&2; tail -5 "$dir/sshd.log" >&2; exit 1; }
  echo "$port" > "$dir/port"
}

stop() {
  running || return 0
  local pid
  pid=$(cat "$dir/sshd.pid")
  # The sessions are children of the listener: ending them drops every tunnel through it.
  for child in $(ps -o pid= --ppid "$pid"); do kill "$child" 2>/dev/null || true; done
  kill "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  rm -f "$dir/sshd.pid"
}

case "$cmd" in
  start) start "${3:?falta el puerto}" ;;
  stop) stop ;;
  restart) stop; start "${3:?falta el puerto}" ;;
  status) running ;;
  *) echo "orden desconocida: $cmd" >&2; exit 2 ;;
esac
