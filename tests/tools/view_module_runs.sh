#!/usr/bin/env bash
# The game executable starts without the window's libraries: it links no SDL
# library and a headless run loads none (nor the network library, which the
# first transfer loads: the run to the title makes none; nor the archive and
# cipher libraries), while a run that draws (--snapshot)
# loads the view module beside it and writes its picture; without the module
# such a run says so and ends with 1.
set -u
game="$1"
res="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0
if ldd "$game" | grep -qi "libSDL"; then echo "touchgame links an SDL library:"; ldd "$game" | grep -i sdl; fail=1; fi
LD_DEBUG=files "$game" --data-dir "$tmp/d" --frames 3 >"$tmp/headless.log" 2>&1 || { echo "the headless run failed"; fail=1; }
if grep -qi "libSDL" "$tmp/headless.log"; then echo "a headless run loads SDL"; fail=1; fi
if ldd "$game" | grep -qi "libcurl"; then echo "touchgame links libcurl"; fail=1; fi
if grep -qi "libcurl" "$tmp/headless.log"; then echo "a headless run to the title loads libcurl"; fail=1; fi
# Nor the archive library (the first bundle loads it) nor the cipher library
# (AES runs on the processor's instructions where it has them).
for lib in libzip libcrypto; do
  if ldd "$game" | grep -qi "$lib"; then echo "touchgame links $lib"; fail=1; fi
done
if grep -qi "libzip" "$tmp/headless.log"; then echo "a headless run to the title loads libzip"; fail=1; fi
if grep -qw aes /proc/cpuinfo && grep -qi "libcrypto" "$tmp/headless.log"; then
  echo "a headless run to the title loads libcrypto"
  fail=1
fi
"$game" --data-dir "$tmp/d" --frames 3 --snapshot 2:"$tmp/frame.png" >"$tmp/snap.log" 2>&1 ||
  { echo "the snapshot run failed"; tail -3 "$tmp/snap.log"; fail=1; }
[ -s "$tmp/frame.png" ] || { echo "no picture written"; fail=1; }
# A copy of the executable without the module beside it.
mkdir -p "$tmp/alone" && cp "$game" "$tmp/alone/touchgame"
"$tmp/alone/touchgame" --resources "$res" --data-dir "$tmp/d" --frames 3 \
  --snapshot 2:"$tmp/x.png" >"$tmp/alone.log" 2>&1
code=$?
[ "$code" = 1 ] || { echo "without the module: exit $code, expected 1"; fail=1; }
grep -q "view module" "$tmp/alone.log" || { echo "without the module the run does not say so"; cat "$tmp/alone.log"; fail=1; }
exit $fail
