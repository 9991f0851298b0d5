#!/usr/bin/env bash
# scripts/setup-deps installs the Windows player's packages only when asked
# with --windows: a machine with nothing installed (a stand-in dpkg-query)
# is told to get them only then, and one with everything gets nothing.
#   setup_deps_windows_test.sh SOURCE_DIR
set -euo pipefail
setup=$1/scripts/setup-deps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64 libz-mingw-w64-dev wine wine64
  curl patch)

# dpkg-query answering for every package as $state.
fake() {
  mkdir -p "$work/$1"
  printf '#!/bin/sh\nprintf "%%s" "%s"\n' "$2" >"$work/$1/dpkg-query"
  chmod +x "$work/$1/dpkg-query"
}
fake empty "unknown ok not-installed"
fake full "install ok installed"

linux=$(PATH=$work/empty:$PATH "$setup" --list)
windows=$(PATH=$work/empty:$PATH "$setup" --windows --list)
grep -qx cmake <<<"$linux" || fail "the plain list lacks cmake: $linux"
grep -qx cmake <<<"$windows" || fail "the Windows list lacks cmake: $windows"
for p in "${windows_packages[@]}"; do
  grep -qxF "$p" <<<"$windows" || fail "--windows does not install $p"
done
for p in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64 libz-mingw-w64-dev wine wine64; do
  ! grep -qxF "$p" <<<"$linux" || fail "the plain setup installs $p"
done
[ -z "$(PATH=$work/full:$PATH "$setup" --windows --list)" ] || fail "a machine with everything is told to install more"
echo "setup-deps installs the Windows packages only with --windows"
