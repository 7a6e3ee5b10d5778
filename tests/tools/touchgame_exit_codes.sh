#!/usr/bin/env bash
# The game executable's exit codes: 2 for a refused command line, 1 when the
# initial scene or the master tables cannot be loaded, 0 for a normal run.
set -u
game="$1"
res="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0
expect() {
  local want="$1"; shift
  "$game" --data-dir "$tmp/data" "$@" >"$tmp/out" 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "touchgame $*: exit $got, expected $want"; tail -3 "$tmp/out"; fail=1
  fi
}
expect 2 --frames 1e3
expect 2 --frames -1
expect 2 --seconds nan
expect 2 --seconds 1e300
expect 2 --seed -1
expect 2 --battle 0
expect 2 --unknown
expect 1 --resources "$tmp/missing" --frames 5
mkdir -p "$tmp/no_tables" && cp -r "$res"/. "$tmp/no_tables/" && rm -rf "$tmp/no_tables/MasterData"
expect 1 --resources "$tmp/no_tables" --frames 5
tail -1 "$tmp/out" | grep -q "no master table" || { echo "the reason is not on the last line"; fail=1; }
expect 0 --frames 30
exit $fail
