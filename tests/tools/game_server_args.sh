#!/usr/bin/env bash
# The loopback server executable refuses bad arguments with a message on
# stderr and exit code 2, never an abort: a start state that is a directory,
# missing or no JSON object; a port outside 1-65535 or with other characters;
# a state path that is a directory; an unknown flag or a flag without value.
set -euo pipefail
server="$1"
resources="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/a_dir"
printf '[1, 2]' >"$dir/array.json"
fail=0
check() {
  local what="$1"
  shift
  local rc=0
  timeout 10 "$server" --resources "$resources" "$@" >"$dir/out" 2>"$dir/err" </dev/null || rc=$?
  if [ "$rc" -ne 2 ]; then
    echo "$what: exit code $rc, not 2 ($(head -c 300 "$dir/err"))"
    fail=1
  elif ! grep -q '^game_server: \|^usage: ' "$dir/err"; then
    echo "$what: no message on stderr"
    fail=1
  fi
}
check "start state is a directory" --start "$dir/a_dir"
check "start state missing" --start "$dir/none.json"
check "start state no object" --start "$dir/array.json"
check "port 0" --port 0
check "port 65536" --port 65536
check "port with trailing characters" --port 80x
check "port with leading sign" --port +80
check "port negative" --port -1
check "port empty" --port ""
check "port far out of range" --port 99999999999999999999
check "port without value" --port
check "state is a directory" --state "$dir/a_dir"
check "unknown flag" --frobnicate
check "server tree is no directory" --server-tree "$dir/array.json"
exit "$fail"
