#!/usr/bin/env bash
# Three direct starts of area 10501, whose map and enemies come only from
# bundles, with the same touch script (it taps through the battle's end and
# its result windows):
#   1. against the loopback content server with a fresh data directory: the
#      bundles are downloaded, the battle runs and the run ends on the area map;
#   2. the same data directory and no server: no download, the bundles load
#      from the cache, the same end;
#   3. a fresh data directory and no server: the missing map is logged and the
#      battle returns to the area map.
set -euo pipefail
game="$1"
server="$2"
resources="$3"
tree="$4"
start_state="$5"
script="$6"
dir="$(mktemp -d)"
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0
check() {  # check RUN DESCRIPTION grep-args...
  local run="$1" what="$2"; shift 2
  grep -q "$@" "$dir/$run.log" || { echo "$run: $what"; fail=1; }
}
check_not() {
  local run="$1" what="$2"; shift 2
  if grep -q "$@" "$dir/$run.log"; then echo "$run: $what: $(grep -m 1 "$@" "$dir/$run.log")"; fail=1; fi
}
play() {  # play RUN DATA_DIR [extra flags...]
  local run="$1" data="$2"; shift 2
  local rc=0
  "$game" --resources "$resources" --battle 10501 --seconds 230 --data-dir "$data" --input "$script" --log-level debug "$@" \
    >"$dir/$run.log" 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || { echo "$run: exit code $rc: $(tail -3 "$dir/$run.log")"; fail=1; }
  check "$run" "the run does not end on the area map: $(tail -1 "$dir/$run.log")" \
    '^\[info\] run ended: .*, scene Scene_SelectArea,'
}

mkdir -p "$dir/d1/data" "$dir/d3"
"$server" --server-tree "$tree" --state "$dir/d1/data/game_server_state.json" --start "$start_state" \
  >"$dir/port" 2>"$dir/server.log" &
server_pid=$!
port=""
for _ in $(seq 200); do
  port="$(sed -n 's/^port \([0-9]*\)$/\1/p' "$dir/port")"
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] || { echo "the server gave no port: $(tail -3 "$dir/server.log")"; exit 1; }
base="http://127.0.0.1:$port/"

play run1 "$dir/d1" --set "url.api=\"$base\"" --set "url.resource=\"$base\"" --set net.allow_loopback_http=true
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""
check run1 "no download" '^\[info\] battle start: downloading [0-9]* bytes of bundles'
check run1 "the map was not downloaded" \
  "Download Done : http://127.0.0.1:$port/AssetBundleResources/android/prefabs/battlemap/battlemap00010501\."
check run1 "no enemy was downloaded" \
  "Download Done : http://127.0.0.1:$port/AssetBundleResources/android/prefabs/battleenemy/"
check run1 "the battle never became controllable" 'Scene_Battle: area 10501 is controllable'
check_not run1 "an error" '^\[error\]'

play run2 "$dir/d1"
check_not run2 "a download was requested" 'http://'
check run2 "the map did not load from the cache" 'Download Done : /prefabs/battlemap/battlemap00010501\.'
check run2 "no enemy loaded from the cache" 'Download Done : /prefabs/battleenemy/'
check run2 "the battle never became controllable" 'Scene_Battle: area 10501 is controllable'
check_not run2 "an error" '^\[error\]'

play run3 "$dir/d3"
check run3 "the missing map is not logged" 'the map of area 10501 could not be loaded; back to the area map'
check_not run3 "the battle became controllable without its map" 'Scene_Battle: area 10501 is controllable'
exit $fail
