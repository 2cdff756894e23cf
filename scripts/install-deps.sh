#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and run the program.
# Idempotent: does nothing when everything is already there.
#
#   scripts/install-deps.sh                 to build, test, package and run
#   scripts/install-deps.sh --screenshots   also what scripts/screenshot.sh needs
#   scripts/install-deps.sh --profiling     also perf, to see where a benchmark's time goes
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-svg-dev libgl1-mesa-dev
  libqscintilla2-qt6-dev
  libmariadb-dev mariadb-server mariadb-client
  libssl-dev libxlsxwriter-dev
  libssh-dev openssh-server openssl
  qtkeychain-qt6-dev
  xvfb xauth
  # The Debian package and its checks.
  dpkg-dev fakeroot file desktop-file-utils appstream lintian
)
# Screenshots for the documentation also need a window manager, a screen grabber, a way to
# press keys in the program, and a desktop menu that reads the installed menu entries.
if [ "${1:-}" = "--screenshots" ]; then
  PACKAGES+=(openbox imagemagick librsvg2-bin xdotool jgmenu lxmenu-data)
fi
# `perf record -g build/bench/bench_... ; perf report` shows where a benchmark's time goes.
if [ "${1:-}" = "--profiling" ]; then
  PACKAGES+=(linux-perf)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo -E); fi
echo "Instalando paquetes: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another installer may hold the lock for a while on a shared machine.
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
