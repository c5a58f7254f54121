#!/usr/bin/env bash
# Builds the Debian package from the build and looks into it.
# Usage: package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb=$(compgen -G "$scratch/keyhole_${version}_*.deb") || fail "no keyhole_${version}_*.deb: $(ls "$scratch")"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/keyhole ./usr/bin/keyhole-check ./usr/share/keyhole/content/scenes/ \
         ./usr/share/applications/keyhole.desktop ./usr/share/icons/hicolor/scalable/apps/keyhole.svg \
         ./usr/share/doc/keyhole/README.md; do
  grep -qxF "$f" <<<"$files" || fail "$f missing from the package"
done
grep -q '^\./usr/share/keyhole/content/assets/voices/.*\.wav$' <<<"$files" || fail "no voice clips in the package"
grep -qxF ./usr/share/keyhole/content/art/rooms/Hall.jpg <<<"$files" || fail "no baked art in the package"
if grep -q '^\./usr/share/keyhole/content/art/.*\.svg$' <<<"$files"; then fail "art sources in the package"; fi
if grep -q '^\./usr/bin/keyhole-\(voices\|gallery\|save\)$' <<<"$files"; then
  fail "a developer tool is in the package"
fi
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libcurl libsodium libpugixml fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
echo "$(basename "$deb"): $(wc -l <<<"$files") entries; Depends: $depends"
