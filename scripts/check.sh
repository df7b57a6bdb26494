#!/usr/bin/env bash
# A developer's quick loop: builds one test target in a build folder of its own and runs it
# under Wine with a private prefix and display, so that several can work side by side.
#   scripts/check.sh NAME TARGET [gtest arguments...]
# e.g. scripts/check.sh market market_tests --gtest_filter='Folder*'
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 NAME TARGET [args...]" >&2; exit 2; }
name=$1 target=$2; shift 2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/dev-$name"
export ZQ_WINEPREFIX="$build/wineprefix"
source "$root/scripts/wine-env.sh"
# No precompiled header here by default: GCC's .gch differs between folders, so without it
# ccache hands every worktree and clone the objects another one already built.
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=ON -DCMAKE_BUILD_TYPE=Checked -DZQ_PCH="${ZQ_PCH:-OFF}" >/dev/null
cmake --build "$build" -j "${ZQ_JOBS:-4}" --target "$target"
cd "$build/bin"
exec "$root/scripts/wine-run.sh" "./$target.exe" "$@"
