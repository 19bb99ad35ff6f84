#!/usr/bin/env bash
# Takes the screens a player sees (the home screen, full boards of levels 1, 4 and 8, a chain
# mid-way and every popup) at 540 x 960 and 1080 x 1920 with the game binary, off-screen, and
# lays them out as one contact sheet: docs/screens.png. The single pictures stay in
# build/screens/ to look at.
#
# usage: scripts/screens.sh [GAME_BINARY]   (make screens builds the release binary first)
set -euo pipefail
cd "$(dirname "$0")/.."

BIN=${1:-build/release/src/app/slimewell}
OUT=build/screens
HERE=scripts/screens
SHEET=docs/screens.png
COMMON=(--headless --seed 11 --clock 2026-12-23T10:00:00Z --ads nofill)

rm -rf "$OUT"
mkdir -p "$OUT" docs
# The story's levels play with the game's own cell table.
mkdir -p "$OUT/story-data"
cp -r "$HERE/Levels" "$OUT/story-data/Levels"
cp data/GridConfig.json "$OUT/story-data/"

# run SIZE NAME ARGS...: one headless run; its screenshots land in $OUT/SIZE.
run() {
  local size=$1 name=$2
  shift 2
  printf '  %-10s %s\n' "$size" "$name" >&2
  if ! "$BIN" "${COMMON[@]}" --size "$size" --profile-dir "$OUT/$size/profile-$name" "$@" \
       >"$OUT/$size/$name.log" 2>&1; then
    echo "screens: the run '$name' at $size failed; see $OUT/$size/$name.log" >&2
    exit 1
  fi
}

for size in 540x960 1080x1920; do
  d="$OUT/$size"
  mkdir -p "$d"
  run "$size" home --level 1 --script "$HERE/home.txt" \
      --screenshot-at "1.6:$d/popup-askhome.png" --screenshot-at "4:$d/home.png" \
      --screenshot-at "5:$d/popup-settings.png" --screenshot-at "6.5:$d/popup-guide.png" \
      --screenshot-at "8:$d/popup-buylife.png"
  for level in 1 4 8; do
    run "$size" "level-$level" --level "$level" --script "$HERE/board.txt" \
        --screenshot-at "5.5:$d/level-$level.png"
  done
  run "$size" story --level 1 --data-dir "$OUT/story-data" --script "$HERE/story.txt" \
      --screenshot-at "5.6:$d/chain.png" --screenshot-at "14.3:$d/goals.png" \
      --screenshot-at "18.8:$d/popup-win.png" \
      --screenshot-at "22.5:$d/popup-buymore.png" --screenshot-at "27:$d/popup-lose.png"
done

# The sheet: every screen at 540 x 960 made smaller, then details of the 1080 x 1920 screens at
# full size.
shots=(home level-1 level-4 level-8 chain goals popup-win popup-lose popup-buymore popup-askhome
       popup-settings popup-buylife popup-guide)
labels=("home" "level 1" "level 4" "level 8" "a chain" "two goals done" "win" "lose"
        "out of summons" "go home?" "settings" "more lives" "how to play")
cols=7 tw=216 th=384 pad=16 label=28
rows=$(( (${#shots[@]} + cols - 1) / cols ))
detail_w=420 detail_h=520
width=$(( cols * (tw + pad) + pad ))
grid_h=$(( rows * (th + label + pad) ))
height=$(( 60 + grid_h + 50 + detail_h + label + pad ))
svg="$OUT/sheet.svg"
{
  echo "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"$width\" height=\"$height\">"
  echo "<rect width=\"100%\" height=\"100%\" fill=\"#1c2230\"/>"
  echo "<text x=\"$pad\" y=\"40\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"26\" fill=\"#ffffff\">Slimewell at 540 x 960</text>"
  for i in "${!shots[@]}"; do
    x=$(( pad + (i % cols) * (tw + pad) ))
    y=$(( 60 + (i / cols) * (th + label + pad) ))
    echo "<image x=\"$x\" y=\"$y\" width=\"$tw\" height=\"$th\" xlink:href=\"540x960/${shots[$i]}.png\"/>"
    echo "<text x=\"$(( x + tw / 2 ))\" y=\"$(( y + th + 22 ))\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-size=\"18\" fill=\"#dfe6f3\">${labels[$i]}</text>"
  done
  y=$(( 60 + grid_h + 36 ))
  echo "<text x=\"$pad\" y=\"$y\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"26\" fill=\"#ffffff\">1080 x 1920, pixel for pixel</text>"
  y=$(( y + 14 ))
  # name, left, top of the part of the 1080 x 1920 screen shown
  details=("level-4 80 560 board" "popup-win 330 640 win" "home 330 380 home")
  for j in "${!details[@]}"; do
    read -r name left top text <<<"${details[$j]}"
    x=$(( pad + j * (detail_w + pad) ))
    echo "<svg x=\"$x\" y=\"$y\" width=\"$detail_w\" height=\"$detail_h\" viewBox=\"$left $top $detail_w $detail_h\"><image width=\"1080\" height=\"1920\" xlink:href=\"1080x1920/$name.png\"/></svg>"
    echo "<text x=\"$(( x + detail_w / 2 ))\" y=\"$(( y + detail_h + 22 ))\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-size=\"18\" fill=\"#dfe6f3\">$text</text>"
  done
  echo "</svg>"
} >"$svg"
rsvg-convert "$svg" -o "$SHEET"
echo "wrote $SHEET (the screens are in $OUT/)" >&2
