#!/usr/bin/env bash
# The new player's walk through the title, headless, as `scripts/run --server
# local --data-dir D --seconds 60 --input new_player.json` runs it, twice,
# each with a fresh data directory and a loopback server keeping its state
# there: both runs sign up as account 100001 and reach the tutorial's first
# scene, the server sees "standard/check" and "standard/myaccount" alone (beside
# the bundle manifest the initial scene fetches at start-up), and
# the two logs are the same once the server's port and the data directory are
# written alike. The save tool, when given, shows the account in the save.
set -euo pipefail
game="$1"
server="$2"
resources="$3"
tree="$4"
start_state="$5"
script="$6"
tool="${7:-}"
dir="$(mktemp -d)"
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0

walk() {  # walk RUN: plays the walk with the data directory $dir/RUN
  local run="$1" data="$dir/$1"
  mkdir -p "$data/data"
  "$server" --server-tree "$tree" --state "$data/data/game_server_state.json" --start "$start_state" \
    >"$dir/$run.port" 2>"$dir/$run.server.log" &
  server_pid=$!
  local port=""
  for _ in $(seq 200); do
    port="$(sed -n 's/^port \([0-9]*\)$/\1/p' "$dir/$run.port")"
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "$run: the server gave no port: $(tail -3 "$dir/$run.server.log")"; exit 1; }
  local rc=0
  "$game" --resources "$resources" --seconds 60 --data-dir "$data" --input "$script" \
    --set "url.api=\"http://127.0.0.1:$port/\"" --set "url.resource=\"http://127.0.0.1:$port/\"" \
    --set net.allow_loopback_http=true >"$dir/$run.log" 2>&1 || rc=$?
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
  [ "$rc" -eq 0 ] || { echo "$run: exit code $rc: $(tail -3 "$dir/$run.log")"; fail=1; }
  grep -q '^\[info\] scene Scene_TutorialTop loaded' "$dir/$run.log" ||
    { echo "$run: the run does not reach the tutorial: $(tail -1 "$dir/$run.log")"; fail=1; }
  local asked
  asked="$(sed -n 's/^game_server: \([A-Z]*\) \/\([^ ]*\) -> \([0-9]*\).*/\1 \2 \3/p' "$dir/$run.server.log" | tr '\n' ';')"
  asked="${asked#GET AssetBundleResources/android/android 200;}"
  [ "$asked" = "POST standard/check 200;POST standard/myaccount 200;" ] ||
    { echo "$run: the server was asked: $asked"; fail=1; }
  grep -q '"next_user_id": *100002' "$data/data/game_server_state.json" ||
    { echo "$run: the server did not make account 100001"; fail=1; }
  grep -q '"100001"' "$data/data/game_server_state.json" ||
    { echo "$run: no account 100001 on the server"; fail=1; }
  if [ -n "$tool" ]; then
    local saved
    saved="$("$tool" dump "$data/data/game.sav" --resources "$resources" | tr -d ' \n')"
    grep -q '"userID":"100001"' <<<"$saved" || { echo "$run: the save holds no account 100001: $saved"; fail=1; }
    grep -q '"userName":"SUMMONER"' <<<"$saved" || { echo "$run: the save holds no name"; fail=1; }
  fi
  sed -e "s|127\.0\.0\.1:$port|127.0.0.1:PORT|g" -e "s|$data|DATA|g" "$dir/$run.log" >"$dir/$run.norm"
}

walk run1
walk run2
if ! diff -u "$dir/run1.norm" "$dir/run2.norm" >"$dir/diff"; then
  echo "the two walks logged differently:"
  head -40 "$dir/diff"
  fail=1
fi
exit $fail
