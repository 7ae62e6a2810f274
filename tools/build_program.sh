#!/usr/bin/env bash
# Configures build/ with the default preset and builds the program alone in
# it, for ./dev.sh start and ./dev.sh package; the tests and the benchmarks
# are left as they are.
#   build_program.sh CORES
set -euo pipefail
cd "$(dirname "$0")/.."

# A tree that the tests set up keeps its tests and benchmarks on: turned off,
# their binaries would stay behind as they were built. They are not built
# here, so they may be older than their sources; ctest, in the top folder or
# any below it, builds the whole tree before it runs a test (see
# cmake/test_files.cmake).
if grep -qx 'HOTELSIM_BUILD_TESTS:BOOL=ON' build/CMakeCache.txt 2>/dev/null; then
    cmake --preset default
else
    cmake --preset default -DHOTELSIM_BUILD_TESTS=OFF -DHOTELSIM_BUILD_BENCHMARKS=OFF
fi
cmake --build --preset default -j "$1" --target hotelsim
