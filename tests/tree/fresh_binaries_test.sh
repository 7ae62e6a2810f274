#!/usr/bin/env bash
# ctest never runs a test binary older than its source: a small project set up
# by the same module as the build trees is built and tested, its test's source
# changed and ctest run again, with no build in between. The changed test must
# be the one that runs; a source that does not compile must leave it unrun.
#   fresh_binaries_test.sh MODULE CMAKE CTEST CXX
set -euo pipefail

module=$1
cmake=$2
ctest=$3
cxx=$4

fail() {
    echo "fresh binaries: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source"
cat >"$work/source/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(fresh LANGUAGES CXX)
enable_testing()
include($module)
add_executable(answer answer.cpp)
add_test(NAME answer COMMAND answer)
hotelsim_set_up_tests()
EOF
answer() { printf 'int main() { return %s; }\n' "$1" >"$work/source/answer.cpp"; }
answer 0
"$cmake" -S "$work/source" -B "$work/build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null ||
    fail "the project does not configure"
"$cmake" --build "$work/build" >/dev/null || fail "the project does not build"

# Each change of the source, with no build after it, and what ctest must then
# say of the test: the new binary's verdict, or that it did not run.
changes=(
    "0|passes|the binary as built"
    "1|fails|a source changed to fail"
    "0 +|is not run|a source that does not compile"
    "0|passes|a source mended again"
)
for change in "${changes[@]}"; do
    IFS='|' read -r value expected what <<<"$change"
    answer "$value"
    out=$("$ctest" --test-dir "$work/build" 2>&1) && status=0 || status=$?
    case "$expected" in
    passes) [ "$status" -eq 0 ] && grep -q 'answer .*Passed' <<<"$out" ;;
    fails) [ "$status" -ne 0 ] && grep -q 'answer .*Failed' <<<"$out" ;;
    "is not run") [ "$status" -ne 0 ] && grep -q 'answer .*Not Run' <<<"$out" ;;
    esac || fail "with $what, the test should have ${expected/is not run/not run}; ctest said: $out"
done
