#!/usr/bin/env bash
# A headless minute of a boss area's battle, tapping through its talks:
# the boss's before-battle talk plays, the boss draws its actions, and no
# error is logged. Arguments: the game, its resources, the tap script, the
# area and the talk group of the boss.
set -u
game="$1"
res="$2"
script="$3"
area="$4"
talk="$5"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$game" --resources "$res" --battle "$area" --seconds 60 --input "$script" --data-dir "$tmp/data" >"$tmp/log" 2>&1
rc=$?
fail=0
[ "$rc" -eq 0 ] || { echo "exit code $rc: $(tail -3 "$tmp/log")"; fail=1; }
grep -q "Scene_Battle: area $area is controllable" "$tmp/log" || { echo "area $area never became controllable"; fail=1; }
grep -q "BattleTalkController: talk group $talk\$" "$tmp/log" || { echo "talk group $talk did not play"; fail=1; }
n="$(grep -c 'アクション抽選' "$tmp/log")"
[ "$n" -ge 2 ] || { echo "the boss drew $n actions"; fail=1; }
if grep -q '^\[error\]' "$tmp/log"; then echo "an error: $(grep -m 1 '^\[error\]' "$tmp/log")"; fail=1; fi
exit $fail
