#!/usr/bin/env bash
# Two headless runs on one data directory and one loopback server, as
# `scripts/run --server local --data-dir D` runs them: the home walk
# (a new player through the tutorial, the home and a first battle), then the
# equipment walk from the title (the home's equipment dialog, Fire Bomb into
# the first card slot, the quest and world menu, the area map, Battle start).
# The second run ends in the battle of area 10101 with no error, and the save
# holds Fire Bomb (4002) in the first slot.
set -euo pipefail
. "$(dirname "$0")/loopback_server.sh"
game="$1"
server="$2"
resources="$3"
tree="$4"
start_state="$5"
home_walk="$6"
equipment_walk="$7"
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
play_walk equipment "$equipment_walk" 600
grep -q '^\[info\] Scene_Battle: area 10101 is controllable' "$dir/equipment.log" ||
  { echo "equipment: the battle of 10101 never started: $(tail -1 "$dir/equipment.log")"; fail=1; }
ends_in equipment Scene_Battle "the battle"
no_error equipment
saved="$("$tool" dump "$data/data/game.sav" --resources "$resources" | tr -d ' \n')"
grep -q '"m_TsukaimaMstId":100,"m_MagicMstId":[0-9]*,"m_SwordMstId":[0-9]*,"m_ArrowMstId":[0-9]*,"m_ShieldMstId":[0-9]*,"m_BattleItemMstId1":4002,' <<<"$saved" ||
  { echo "the save holds no Fire Bomb in the first slot"; fail=1; }
exit $fail
