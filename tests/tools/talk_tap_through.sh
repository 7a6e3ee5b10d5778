#!/usr/bin/env bash
# The executable plays the tutorial's story talk by a script of taps (every
# page and the three reward dialogs), and the save it writes on the talk's end
# holds the played group and its reward.
set -euo pipefail
game="$1"
tool="$2"
script="$3"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

"$game" --talk 1 --input "$script" --seconds 60 --data-dir "$dir" >"$dir/run.log" 2>&1 ||
  { echo "the run failed: $(tail -5 "$dir/run.log")"; exit 1; }
grep -q 'talk group 1001 ended; saved' "$dir/run.log" || { echo "the talk did not end: $(tail -5 "$dir/run.log")"; exit 1; }
# The dump's JSON on one line, without blanks.
out="$("$tool" dump "$dir/data/game.sav" | tr -d ' \n')"
grep -q '"playedEventList":\[1001\]' <<<"$out" || { echo "group 1001 is not recorded: $out"; exit 1; }
grep -q '"mst_id":1001,"amount":500}' <<<"$out" || { echo "no 500 jewels: $out"; exit 1; }
