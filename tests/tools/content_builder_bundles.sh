#!/usr/bin/env bash
# The content builder's server tree is the same bytes whatever the time zone,
# a second build over it rewrites no unchanged bundle, and a bundle left by
# an earlier build that this one does not pack is removed.
set -euo pipefail
builder="$1"
content="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
TZ=UTC "$builder" --content "$content" --out "$dir/res" --server-out "$dir/a" >/dev/null
TZ=Asia/Tokyo "$builder" --content "$content" --out "$dir/res" --server-out "$dir/b" >/dev/null
diff -r "$dir/a" "$dir/b" >/dev/null || { echo "the server tree differs by time zone"; exit 1; }
bundles="$dir/a/AssetBundleResources/android"
map="$bundles/prefabs/battlemap/battlemap00001001.unity3d"
[ -f "$map" ] || { echo "no bundle $map"; exit 1; }
before="$(stat -c %y "$map")"
touch "$bundles/prefabs/battlemap/gone.unity3d"
"$builder" --content "$content" --out "$dir/res" --server-out "$dir/a" >/dev/null
[ "$(stat -c %y "$map")" = "$before" ] || { echo "an unchanged bundle was rewritten"; exit 1; }
[ ! -e "$bundles/prefabs/battlemap/gone.unity3d" ] || { echo "a stale bundle was kept"; exit 1; }
