#!/usr/bin/env bash
# Installs the build into a scratch prefix and plays the installed game from another folder, with
# the build's own content folder out of reach, so only the installed content can be found.
# Usage: installed-game.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null
content=$prefix/share/keyhole/content
for f in bin/keyhole bin/keyhole-check share/keyhole/content/scenes \
         share/applications/keyhole.desktop share/icons/hicolor/scalable/apps/keyhole.svg \
         share/doc/keyhole/README.md; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
compgen -G "$content/assets/voices/*/*.wav" >/dev/null || fail "no voice clips installed"
# The art comes baked; its SVG sources stay in the source tree.
[ -s "$content/art/rooms/Hall.jpg" ] || fail "no baked art installed"
if compgen -G "$content/art/*/*.svg" >/dev/null; then fail "art sources installed"; fi
grep -qx 'Exec=keyhole' "$prefix/share/applications/keyhole.desktop" || fail "desktop entry"

# A player's own folders; nothing may be written into the install.
export HOME=$scratch/home
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_CONFIG_HOME
mkdir -p "$HOME" "$scratch/elsewhere"
cd "$scratch/elsewhere"
touch "$scratch/before"

# Next to the program comes before the build's folder, which is then hidden.
out=$("$prefix/bin/keyhole-check" 2>&1) || fail "keyhole-check on the installed content: $out"
# The last line names the folder checked (warnings may come before it).
[[ ${out##*$'\n'} == "keyhole-check: $content: no problems" ]] || fail "keyhole-check checked another folder: $out"
# The runs after the first ask only which folder is found: they leave out the walk of the house's
# progress, which the first run and the check's own tests make.
export KEYHOLE_NO_BUILT_IN_CONTENT=1
out=$("$prefix/bin/keyhole-check" --no-progress 2>&1) || fail "keyhole-check, built-in hidden: $out"
[[ ${out##*$'\n'} == "keyhole-check: $content: no problems" ]] || fail "keyhole-check checked another folder: $out"

"$prefix/bin/keyhole" --headless --frames 30 --screenshot "$scratch/shot.png" \
  >"$scratch/run.log" 2>&1 || fail "installed keyhole: $(cat "$scratch/run.log")"
[ -s "$scratch/shot.png" ] || fail "no screenshot"
[ -d "$HOME/.local/share/keyhole" ] || fail "no data folder in the user's XDG data home"
written=$(find "$prefix" -newer "$scratch/before")
[ -z "$written" ] || fail "the game wrote into the install: $written"

# Without its content each program says where it looked; an explicit --content still wins.
mv "$content" "$scratch/moved"
for command in "keyhole --headless" "keyhole-check"; do
  program=${command%% *}
  set +e
  out=$("$prefix/bin/"$command 2>&1)
  code=$?
  set -e
  [ "$code" -eq 1 ] || fail "$program without content exited $code: $out"
  expected="$program: no content folder found (looked in $content, $prefix/bin/content); give one with --content DIR"
  [[ $out == "$expected" ]] || fail "$program said: $out"
done
out=$("$prefix/bin/keyhole-check" --no-progress --content "$scratch/moved" 2>&1) || fail "keyhole-check --content: $out"
[[ ${out##*$'\n'} == "keyhole-check: $scratch/moved: no problems" ]] || fail "keyhole-check --content: $out"
"$prefix/bin/keyhole" --headless --frames 5 --content "$scratch/moved" >"$scratch/run.log" 2>&1 ||
  fail "keyhole --content: $(cat "$scratch/run.log")"
echo "installed game runs from $prefix"
