#!/usr/bin/env bash
# A new player's loop from the title through the home and a battle back to
# the home, headless, as `scripts/run --server local --data-dir D --seconds
# 1500 --input new_player_to_area_map.json` runs it against a loopback server
# on the shipped start state: the run ends in Scene_HomeMenu, and the save
# holds the music volume 0.3 set in the settings, the three welcome presents
# other than the stones as received and the first Home story group as played.
set -euo pipefail
. "$(dirname "$0")/loopback_server.sh"
game="$1"
server="$2"
resources="$3"
tree="$4"
start_state="$5"
script="$6"
tool="$7"
dir="$(mktemp -d)"
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0
data="$dir/run"
mkdir -p "$data/data"
start_loopback_server "$server" "$tree" "$start_state" "$dir/game_server_state.json" "$dir"
rc=0
"$game" --resources "$resources" --seconds 1500 --data-dir "$data" --input "$script" \
  --set "url.api=\"http://127.0.0.1:$port/\"" --set "url.resource=\"http://127.0.0.1:$port/\"" \
  --set net.allow_loopback_http=true >"$dir/run.log" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || { echo "exit code $rc: $(tail -3 "$dir/run.log")"; fail=1; }
grep -q '^\[info\] run ended: .*scene Scene_HomeMenu' "$dir/run.log" ||
  { echo "the run does not end at home: $(grep 'run ended' "$dir/run.log")"; fail=1; }
saved="$("$tool" dump "$data/data/game.sav" --resources "$resources" | tr -d ' \n')"
grep -q '"volumeBGM":0.3' <<<"$saved" || { echo "the music volume is not 0.3: $saved"; fail=1; }
grep -q '"presentReceivedTmpData":{"presentList":\[{"present_id":1,"present_type":1},{"present_id":2,"present_type":1},{"present_id":3,"present_type":1}\]}' <<<"$saved" ||
  { echo "the received presents are not the three welcome items"; fail=1; }
grep -q '"playedEventList":\[1001,2001\]' <<<"$saved" || { echo "group 2001 is not played"; fail=1; }
exit $fail
