#!/usr/bin/env bash
# The include check on scratch trees: it passes on includes that run down the
# order and on the listed upward ones, and fails on a new upward include, on
# a folder of one level including another and on a folder with no level.
# Usage: check_boundaries.sh path/to/scripts/check-boundaries
set -uo pipefail
check="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect PASS|FAIL "what" file=include ...
expect() {
  local want="$1" what="$2"
  shift 2
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/game" "$scratch/tree/engine"
  for spec in "$@"; do
    local file="${spec%%=*}" header="${spec#*=}"
    mkdir -p "$scratch/tree/$(dirname "$file")"
    echo "#include \"$header\"" >>"$scratch/tree/$file"
  done
  local got=PASS
  "$check" "$scratch/tree" >/dev/null 2>"$scratch/err" || got=FAIL
  if [ "$got" != "$want" ]; then
    echo "FAILED: $what: expected $want, got $got" >&2
    cat "$scratch/err" >&2
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

expect PASS "includes down the order" \
  game/battle/A.cpp=game/frame/B.h game/frame/B.cpp=game/data/C.h game/enemies/D.cpp=game/battle/E.h \
  game/story/F.cpp=game/net/G.h
expect PASS "the listed upward includes" \
  game/data/A.cpp=game/net/URLAccess.h game/net/B.cpp=game/frame/dialogs/DialogRoot.h \
  game/battle/C.cpp=game/enemies/EnemyObject.h
expect FAIL "a new upward include" game/data/A.cpp=game/battle/scene/Scene_Battle.h
expect FAIL "a listed header from another folder" game/frame/A.cpp=game/story/RewardGetter.h
expect FAIL "two folders of one level" game/menus/A.cpp=game/title/Scene_Title.h
expect FAIL "the engine reaching into the game" engine/core/A.cpp=game/data/B.h
expect FAIL "a folder with no level" game/extras/A.cpp=game/data/B.h
exit $((failures > 0))
