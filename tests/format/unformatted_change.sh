#!/usr/bin/env bash
# The format check must refuse a change that breaks .clang-format and accept
# one that follows it, looking only at the changed lines: a fixture repository
# holds one badly formatted line nobody touches.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
git init -q
git config user.email fixture@example.invalid
git config user.name fixture
cp "$root/.clang-format" .
printf 'int old( int a ) { return a; }\n' > a.cpp
git add . && git commit -qm base
base=$(git rev-parse HEAD)
printf 'int old( int a ) { return a; }\n\nint added(int b)\n{\n\treturn b;\n}\n' > a.cpp
"$root/scripts/check-format" --repo "$dir" --base "$base" >/dev/null || { echo "a formatted change was refused"; exit 1; }
printf 'int old( int a ) { return a; }\n\nint added( int b ) { if (b) return b; return 0; }\n' > a.cpp
rc=0
"$root/scripts/check-format" --repo "$dir" --base "$base" >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 1 ] || { echo "an unformatted change was not refused (exit $rc)"; exit 1; }
echo "format check refuses unformatted changes only"
