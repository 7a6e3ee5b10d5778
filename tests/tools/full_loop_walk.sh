#!/usr/bin/env bash
# The walk through every menu scene, headless, as `scripts/run --server local
# --input tests/fixtures/walk/full_loop.json --seconds 2400 --data-dir D` runs
# it on an empty D (the same loopback server, start state and settings, with
# the built programs called directly): the run ends in the home menu and the
# save holds a finished tutorial.
set -euo pipefail
. "$(dirname "$0")/loopback_server.sh"
game="$1"
server="$2"
tool="$3"
resources="$4"
tree="$5"
start_state="$6"
script="$7"
dir="$(mktemp -d)"
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$dir"' EXIT

data="$dir/D"
mkdir -p "$data-server"
start_loopback_server "$server" "$tree" "$start_state" "$data-server/game_server_state.json" "$dir"
rc=0
"$game" --resources "$resources" --headless --seconds 2400 --data-dir "$data" --input "$script" \
  --set "url.api=\"http://127.0.0.1:$port/\"" --set "url.resource=\"http://127.0.0.1:$port/\"" \
  --set net.allow_loopback_http=true >"$dir/run.log" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || { echo "exit code $rc: $(tail -3 "$dir/run.log")"; exit 1; }
tail -1 "$dir/run.log" | grep -q 'Scene_HomeMenu' || { echo "the last line names no home menu: $(tail -1 "$dir/run.log")"; exit 1; }
out="$("$tool" dump "$data/data/game.sav" --resources "$resources" | tr -d ' \n')"
grep -q '"tutorialState":5' <<<"$out" || { echo "the tutorial is not finished in the save: $out"; exit 1; }
