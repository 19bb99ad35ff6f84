#!/usr/bin/env bash
# Installs a build into a scratch prefix, then starts the installed game from another folder:
# --version, and a headless run that must play from the installed data.
# Usage: install-tree-test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail

build=$1
id=$2
version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "install tree: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log" || fail "cmake --install failed"

for file in bin/slimewell bin/slimewell-levels \
    share/slimewell/data/GridConfig.json share/slimewell/data/Levels/1.json \
    share/slimewell/data/Levels/100.json share/slimewell/data/baked/SourceUI.json \
    share/slimewell/data/sounds/MERGE.wav \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/16x16/apps/$id.png" "share/icons/hicolor/256x256/apps/$id.png" \
    "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -s "$prefix/$file" ] || fail "missing $file"
done
[ -x "$prefix/bin/slimewell" ] || fail "bin/slimewell is not executable"
desktop="$prefix/share/applications/$id.desktop"
grep -qx "Exec=slimewell" "$desktop" || fail "the desktop entry does not start slimewell"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -q "<id>$id</id>" "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo has no id"
[ -z "$(find "$prefix/share/slimewell" -name '*.svg' -print -quit)" ] || fail "art sources installed"

said=$(cd / && "$prefix/bin/slimewell" --version) || fail "--version failed"
[ "$said" = "slimewell $version" ] || fail "--version said '$said'"

# A run from / with no --data-dir: the game must find share/slimewell/data beside its bin/.
log="$prefix/run.log"
(cd / && "$prefix/bin/slimewell" --headless --level 2 --frames 120 --seed 1 \
    --profile-dir "$prefix/profile" --trace "$prefix/run.jsonl") 2> "$log" \
  || { cat "$log" >&2; fail "the installed game's headless run failed"; }
grep -qF "Game data: $prefix/share/slimewell/data" "$log" \
  || { cat "$log" >&2; fail "the installed game did not read its installed data"; }
if grep -q "^\[error\]" "$log"; then
  cat "$log" >&2
  fail "the installed game's run wrote an error line"
fi
grep -q '"level":2' "$prefix/run.jsonl" || fail "the run did not play level 2"
echo "install tree: installed, --version and a headless run from $prefix are fine"
