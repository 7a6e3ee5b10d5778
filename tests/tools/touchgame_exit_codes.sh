#!/usr/bin/env bash
# The game executable's exit codes: 2 for a refused command line (a setting
# that does not exist or a value not of its kind included), 1 when the data
# folder cannot be written or the initial scene or the master tables cannot
# be loaded, 0 for a normal run. A refusal comes before any frame.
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
expect 2 --set nosuch.key=1
grep -q "nosuch.key" "$tmp/out" || { echo "the unknown setting is not named"; fail=1; }
expect 2 --set net.allow_loopback_http=yes
grep -q "net.allow_loopback_http" "$tmp/out" || { echo "the setting is not named"; fail=1; }
expect 2 --log-level loud
expect 2 --window --headless
# Refusals come before any frame: nothing ran, so no run ended.
grep -q "run ended" "$tmp/out" && { echo "a refused command line ran frames"; fail=1; }
# A data folder that cannot be made (a file in its place) ends the run at once.
touch "$tmp/file"
"$game" --data-dir "$tmp/file" --frames 5 >"$tmp/out" 2>&1
got=$?
[ "$got" = 1 ] || { echo "--data-dir on a file: exit $got, expected 1"; fail=1; }
grep -q "data folder $tmp/file/data cannot be created" "$tmp/out" || { echo "no reason for the data folder"; cat "$tmp/out"; fail=1; }
grep -q "run ended" "$tmp/out" && { echo "frames ran over an unusable data folder"; fail=1; }
# A read-only folder, where permissions bind this user.
mkdir -p "$tmp/ro" && chmod 555 "$tmp/ro"
if ! touch "$tmp/ro/probe" 2>/dev/null; then
  "$game" --data-dir "$tmp/ro" --frames 5 >"$tmp/out" 2>&1
  got=$?
  [ "$got" = 1 ] || { echo "--data-dir on a read-only folder: exit $got, expected 1"; fail=1; }
else
  rm -f "$tmp/ro/probe"
fi
chmod 755 "$tmp/ro"
expect 1 --resources "$tmp/missing" --frames 5
mkdir -p "$tmp/no_tables" && cp -r "$res"/. "$tmp/no_tables/" && rm -rf "$tmp/no_tables/MasterData"
expect 1 --resources "$tmp/no_tables" --frames 5
tail -1 "$tmp/out" | grep -q "no master table" || { echo "the reason is not on the last line"; fail=1; }
expect 0 --frames 30
tail -1 "$tmp/out" | grep -q "ran headless: 30 frames.*--window.*--snapshot" || { echo "a headless run does not end with how to see it"; tail -1 "$tmp/out"; fail=1; }
# --quiet: a battle's summary line and "run ended", nothing else.
"$game" --data-dir "$tmp/quiet" --battle 1001 --seconds 60 --quiet >"$tmp/out" 2>&1 || { echo "quiet battle failed"; fail=1; }
if [ "$(grep -vc -e '^\[info\] battle ended: area 1001, ' -e '^\[info\] run ended: ' "$tmp/out")" != 0 ] ||
   ! grep -q "run ended" "$tmp/out"; then
  echo "--quiet printed more than the result lines:"; cat "$tmp/out"; fail=1
fi
"$game" --help | grep -q -- "--log-level" || { echo "--help does not list the flags"; fail=1; }
exit $fail
