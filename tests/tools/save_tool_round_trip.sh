#!/usr/bin/env bash
# The save tool writes a new game's save and reads it back as JSON; it refuses
# to replace a file without --force, fails on a file that does not decipher or
# is missing (exit code 1) and on wrong arguments (exit code 2), and never
# prints a pass phrase.
set -euo pipefail
tool="$1"
settings="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

"$tool" new "$dir/game.sav"
out="$("$tool" dump "$dir/game.sav" 2>&1)"
grep -q '"saveDataVersion": *"1.0.5"' <<<"$out" || { echo "no version in dump: $out"; exit 1; }
grep -q '7001' <<<"$out" || { echo "no starting item in dump"; exit 1; }

if "$tool" new "$dir/game.sav" 2>/dev/null; then echo "replaced a file without --force"; exit 1; fi
"$tool" new "$dir/game.sav" --force

printf 'not a save' >"$dir/bad.sav"
if "$tool" dump "$dir/bad.sav" >"$dir/bad.out" 2>&1; then echo "dumped a damaged file"; exit 1; fi
cmp -s "$dir/bad.sav" <(printf 'not a save') || { echo "damaged file changed"; exit 1; }

# Failures end with a message and exit code 1, usage errors with 2; never an abort.
rc=0; "$tool" dump "$dir/missing.sav" 2>"$dir/missing.out" || rc=$?
[ "$rc" -eq 1 ] || { echo "a missing file gave exit code $rc"; exit 1; }
grep -q 'missing.sav: cannot be read' "$dir/missing.out" || { echo "no reason for a missing file: $(cat "$dir/missing.out")"; exit 1; }
for args in "frobnicate $dir/game.sav" "dump" "dump $dir/game.sav --force" "new $dir/game.sav --resources"; do
  rc=0; "$tool" $args >/dev/null 2>&1 || rc=$?
  [ "$rc" -eq 2 ] || { echo "usage error \"$args\" gave exit code $rc"; exit 1; }
done

for key in save.key_phrase save.iv_phrase; do
  phrase="$(sed -n "s/.*\"$key\": *\"\([^\"]*\)\".*/\1/p" "$settings")"
  [ -n "$phrase" ] || { echo "no $key in $settings"; exit 1; }
  if grep -qF "$phrase" <<<"$out$(cat "$dir/bad.out")"; then echo "a pass phrase was printed"; exit 1; fi
done
echo "save tool round trip passed"
