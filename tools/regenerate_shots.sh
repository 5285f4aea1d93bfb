#!/usr/bin/env bash
# Redraws every picture under docs/shots/ from the tools, so that none can show
# an older game than the code beside it:  tools/regenerate_shots.sh [BUILD_DIR]
# Configures and builds the picture tools and the window test in BUILD_DIR
# (default build/), then draws each picture (under a virtual X server when there
# is no display). Every picture is written afresh; a tool that fails stops the run.
# New pictures go into the lists below, with the command that draws them.
set -euo pipefail
cd "$(dirname "$0")/.."
# One virtual X server for the whole run when there is no display.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"; fi
build=${1:-build}
shots=docs/shots
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${VT_JOBS:-3}" --target worldshot uishot vt_xinput_tests
bin=$build/bin

worldshot() { "$bin/worldshot" "$@"; }
uishot() { "$bin/uishot" "$@"; }

mkdir -p "$shots"/{match,props,render-models,render-units,hud,hud-panels,frame}

# Whole frames of matches being played: a free game ten minutes in (the README's
# picture) and a story mission five minutes in.
worldshot --free-game 600 --hud "$shots/match/free-game-600.png"
worldshot --mission 3 300 --hud "$shots/match/mission-3.png"

# The showcase scene: units of every kind and side, its furnished dungeon and
# its yard of structures.
worldshot --showcase "$shots/render-units/units.png"
worldshot --native --showcase "$shots/render-units/lights.png"
worldshot --native --showcase "$shots/render-units/marks.png" 0.6 1.2 14
worldshot --native --showcase "$shots/render-units/close.png" 0.785 0.6155 9
worldshot --showcase --rooms "$shots/props/rooms.png"
worldshot --showcase --rooms "$shots/props/rooms-low.png" 0.785 0.45 24
worldshot --showcase --rooms "$shots/props/beds.png" 0.785 0.6155 10
worldshot --showcase --look towers "$shots/render-models/towers.png"
worldshot --showcase --look traps "$shots/render-models/traps.png"
worldshot --showcase --look cores "$shots/render-models/cores.png"
worldshot --showcase --weather storm "$shots/render-models/storm.png"
worldshot --showcase --rooms "$shots/render-models/labels.png" 0.785 0.6155 8

# The HUD and its panels in a few languages and two window sizes; uishot also
# checks that every text stays inside its frame.
for size in 1280x800 1024x600; do
  for lang in en de el; do
    uishot hud "$shots/hud/hud-$lang-$size.png" --lang "$lang" --size "$size"
    uishot hud-tools "$shots/hud/hud-tools-$lang-$size.png" --lang "$lang" --size "$size"
  done
  for lang in en de ru; do
    for page in goals info chat talents overview fallen; do
      uishot "hud-$page" "$shots/hud-panels/hud-$page-$lang-$size.png" --lang "$lang" --size "$size"
    done
  done
done
uishot hud-tools "$shots/hud/hud-tools-en-1280x800-pixel360.png" --size 1280x800 --pixel-rows 360

# The game's own window driven with X input: a dig marked, dug, and the pause page.
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
VT_SHOT_DIR=$frames VT_SOURCE_DIR=$PWD "$bin/vt_xinput_tests" --gtest_filter='GameWindow.DigFromTheToolBarThenPause' >/dev/null
for name in 03_marked 04_dug 05_paused; do cp "$frames/$name.png" "$shots/frame/$name.png"; done

echo "regenerate_shots: every picture under $shots redrawn"
