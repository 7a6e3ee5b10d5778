#!/usr/bin/env bash
# The loopback server executable prints its port, answers "standard/check"
# with code 100, serves the manifest bundle of the server tree given with
# --server-tree as it is, and stops on SIGTERM with exit code 0.
set -euo pipefail
server="$1"
resources="$2"
tree="$3"
dir="$(mktemp -d)"
"$server" --resources "$resources" --server-tree "$tree" --state "$dir/state.json" >"$dir/port" 2>"$dir/log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
port=""
for _ in $(seq 600); do  # up to 30 s on a loaded machine
  port="$(sed -n 's/^port \([0-9]*\)$/\1/p' "$dir/port")"
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "no port printed"; exit 1; }
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'POST /standard/check HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n' >&3
answer="$(cat <&3)"
exec 3<&-
grep -q '"code":100' <<<"$answer" || { echo "no code 100 in: $answer"; exit 1; }
for _ in $(seq 100); do [ -f "$dir/state.json" ] && break; sleep 0.05; done
[ -f "$dir/state.json" ] || { echo "no state file written"; exit 1; }
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /AssetBundleResources/android/android HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
cat <&3 >"$dir/manifest_answer"
exec 3<&-
head -n 1 "$dir/manifest_answer" | grep -q ' 200 ' || { echo "manifest not served: $(head -n 1 "$dir/manifest_answer")"; exit 1; }
size="$(stat -c %s "$tree/AssetBundleResources/android/android")"
grep -qi "^Content-Length: $size"$'\r'"\?\$" "$dir/manifest_answer" || { echo "manifest served with another size than $size"; exit 1; }
kill "$pid"
rc=0; wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { echo "stopped with exit code $rc"; exit 1; }
