#!/usr/bin/env bash
# Screenshots under Xvfb with openbox, with a home folder of their own so that nothing the
# user saved shows up or changes:
#
#   scripts/screenshot.sh programa [FILE]   the program logged in to the demo server
#                                           (docs/captura.png unless given)
#   scripts/screenshot.sh menu FILE         the desktop menu (jgmenu) open on the installed
#                                           entry; the package must be installed
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
what=${1:-programa}
out=$(realpath -m "${2:-docs/captura.png}")

if [ -z "${BRENLO_SHOT_DISPLAY:-}" ]; then
  ./scripts/install-deps.sh --screenshots
  BRENLO_SHOT_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$what" "$out"
fi

home=$(mktemp -d /tmp/brenlo-shot.XXXXXX)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
       XDG_CACHE_HOME=$home/.cache

# Waits up to 60 s for a visible window whose title matches, and prints its id.
wait_window() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no apareció la ventana \"$1\"" >&2
  return 1
}

openbox & pids+=($!)
sleep 1

case "$what" in
  programa)
    ./run.sh >"$home/run.log" 2>&1 & pids+=($!)
    main=$(wait_window '^Brenlo Mysql') || { cat "$home/run.log" >&2; exit 1; }
    xdotool windowactivate --sync "$main"
    # run.sh opens the login at start, filled in for the demo server.
    wait_window '^Sesión' >/dev/null
    sleep 2
    xdotool key Return
    wait_window '^Brenlo Mysql - ' >/dev/null
    sleep 2
    # The demo database (first in the list), a query on its second table (F10) and its
    # rows (F9).
    xdotool key Return
    sleep 2
    xdotool key Down
    sleep 1
    xdotool key F10
    sleep 3
    xdotool key F9
    sleep 3
    ;;
  menu)
    command -v brenlo >/dev/null || { echo "instale antes el paquete (ver README)" >&2; exit 1; }
    # The LXDE menu layout files the lx module reads.
    XDG_MENU_PREFIX=lxde- jgmenu --simple --csv-cmd="jgmenu_run lx" & pids+=($!)
    sleep 3
    # Open the submenu that holds Development entries.
    xdotool key Down Down Right
    sleep 2
    ;;
  *)
    echo "uso: $0 programa|menu [ARCHIVO]" >&2; exit 2;;
esac

mkdir -p "$(dirname "$out")"
import -window root "$out"
echo "$out"
