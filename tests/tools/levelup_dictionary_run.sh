#!/usr/bin/env bash
# Two headless runs on one data directory and one loopback server, as
# `scripts/run --server local --data-dir D` runs them: the home walk (a new
# player through the tutorial, the home and a first battle), then the
# level-up and dictionary walk from the title (the equipment dialog's level-up
# window, three vital steps confirmed and the effect waited out, then the
# dictionary's monster tab, a monster's detail and its display levels). The
# second run ends in the home with no error, and the save holds vital level 3
# for familiar 100.
set -euo pipefail
. "$(dirname "$0")/loopback_server.sh"
game="$1"
server="$2"
resources="$3"
tree="$4"
start_state="$5"
home_walk="$6"
levelup_walk="$7"
tool="$8"
dir="$(mktemp -d)"
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0
data="$dir/d"
mkdir -p "$data/data"
start_loopback_server "$server" "$tree" "$start_state" "$dir/server_state.json" "$dir"


play_walk home "$home_walk" 1200
ends_in home Scene_HomeMenu "the home"
play_walk levelup "$levelup_walk" 600
ends_in levelup Scene_HomeMenu "the home"
grep -q 'tsukaima_levelup_000100' "$dir/levelup.log" || { echo "levelup: no level-up was sent"; fail=1; }
no_error levelup
saved="$("$tool" dump "$data/data/game.sav" --resources "$resources" | tr -d ' \n')"
grep -q '"mst_id":100,"level":[0-9]*,"friendly":[0-9.]*,"level_attack":0,"level_vital":3,' <<<"$saved" ||
  { echo "the save does not hold vital level 3 for familiar 100"; fail=1; }
exit $fail
