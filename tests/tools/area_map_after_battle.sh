#!/usr/bin/env bash
# An untouched battle of area 10101 is lost; the script taps through the
# result windows, the area map opens on area 10101 and its Battle start
# button starts the same battle again, with no error on the way.
set -u
game="$1"
res="$2"
script="$3"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$game" --resources "$res" --battle 10101 --input "$script" --seconds 600 --data-dir "$tmp/data" >"$tmp/log" 2>&1
rc=$?
fail=0
[ "$rc" -eq 0 ] || { echo "exit code $rc: $(tail -3 "$tmp/log")"; fail=1; }
n="$(grep -c 'Scene_Battle: area 10101 is controllable' "$tmp/log")"
[ "$n" -eq 2 ] || { echo "area 10101 became controllable $n times, not twice"; fail=1; }
grep -q 'area 10101 ends with result mode 2; next scene Scene_SelectArea' "$tmp/log" ||
  { echo "the first battle was not lost into the area map"; fail=1; }
if grep -q '^\[error\]' "$tmp/log"; then echo "an error: $(grep -m 1 '^\[error\]' "$tmp/log")"; fail=1; fi
exit $fail
