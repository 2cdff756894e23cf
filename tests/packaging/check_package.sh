#!/usr/bin/env bash
# Makes the Debian package from the build and checks it as a user's machine would meet it:
# its files, its dependencies, the validators of its menu entry, AppStream data and the
# package itself, and the program from the package, away from the build folder.
#
#   check_package.sh BUILD_DIR APP_ID
set -euo pipefail

build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
app_id=$2

fail() { echo "FALLO: $*" >&2; exit 1; }

"$repo/scripts/package.sh" "$build"
debs=("$build"/brenlo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no hay un único paquete en $build"
deb=${debs[0]}

work=$(mktemp -d /tmp/brenlo-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The files a desktop needs, where it looks for them.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' > "$work/files"
expected=(
  /usr/bin/brenlo
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  /usr/share/man/man1/brenlo.1.gz
  /usr/share/doc/brenlo/copyright
  /usr/share/doc/brenlo/changelog.gz
)
for side in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${side}x${side}/apps/$app_id.png")
done
for f in "${expected[@]}"; do
  grep -qxF "$f" "$work/files" || fail "el paquete no tiene $f"
done
echo "Archivos del paquete:"
grep -v '/$' "$work/files"

# Dependencies as dpkg-shlibdeps found them from the binary.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libmariadb3 libc6; do
  [[ $depends == *"$lib"* ]] || fail "las dependencias no nombran $lib"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
# Nothing of the source or build folder in what is installed (paths baked into the binary,
# the menu entry or the data).
if grep -rlF -e "$build" -e "$repo" "$root"; then
  fail "el paquete nombra la carpeta de compilación o del código"
fi
file "$root/usr/bin/brenlo" | grep -q ', stripped' || fail "el programa lleva los símbolos de depuración"

# Errors fail the check; warnings are listed.
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" >"$work/desktop" 2>&1 ||
  { cat "$work/desktop"; fail "desktop-file-validate informa errores"; }
if [ -s "$work/desktop" ]; then cat "$work/desktop"; else echo "desktop-file-validate: sin errores ni avisos"; fi
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate informa errores o avisos"
# lintian ends with 1 when it reports errors, with more when it could not check at all.
rc=0
lintian --tag-display-limit 0 --display-info "$deb" >"$work/lintian" 2>"$work/lintian.err" || rc=$?
[ $rc -le 1 ] || { cat "$work/lintian.err"; fail "lintian no pudo revisar el paquete"; }
if [ -s "$work/lintian" ]; then cat "$work/lintian"; else echo "lintian: sin errores ni avisos"; fi
grep -q '^E:' "$work/lintian" && fail "lintian informa errores"

# The program from the package, run from elsewhere with a home of its own: it answers on
# the command line without a display, and starts offscreen until it is stopped.
home="$work/home"
mkdir -p "$home"
cd "$work"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
unset DISPLAY WAYLAND_DISPLAY
version=$("$root/usr/bin/brenlo" --version)
[ "$version" = "Brenlo Admin $(dpkg-deb -f "$deb" Version)" ] || fail "--version dijo: $version"
"$root/usr/bin/brenlo" --help | grep -q '^Uso: brenlo' || fail "--help no muestra el uso"
rc=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/brenlo" >"$work/start.log" 2>&1 || rc=$?
[ $rc -eq 124 ] || { cat "$work/start.log"; fail "el programa instalado terminó al arrancar (código $rc)"; }
echo "El programa del paquete: $version; arrancó sin pantalla y siguió en marcha."
