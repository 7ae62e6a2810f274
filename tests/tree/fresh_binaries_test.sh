#!/usr/bin/env bash
# ctest never runs a test binary older than its source: a small project set up
# by the same module as the build trees, with its test in a folder below the
# top as the project's are, goes through what ./dev.sh does. Its tree is set
# up as "./dev.sh test" leaves it, then each time the test's source changes,
# the program alone is built as "./dev.sh start" builds it (with the script
# dev.sh runs) and ctest runs in the top folder and in the test's folder, with
# no other build. The changed test must be the one that runs; a source that
# does not compile must leave it unrun. Configured with the tests off after
# that, the tree must offer ctest no test in any folder.
#   fresh_binaries_test.sh MODULE BUILD_PROGRAM CMAKE CTEST CXX
set -euo pipefail

module=$1
build_program=$2
cmake=$3
ctest=$4
cxx=$5

fail() {
    echo "fresh binaries: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=$work/source
mkdir -p "$source/tests" "$source/tools"
cat >"$source/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(fresh LANGUAGES CXX)
option(HOTELSIM_BUILD_TESTS "" ON)
option(HOTELSIM_BUILD_BENCHMARKS "" ON)
add_executable(hotelsim hotelsim.cpp)
include($module)
if(HOTELSIM_BUILD_TESTS)
  add_subdirectory(tests)
endif()
EOF
cat >"$source/tests/CMakeLists.txt" <<'EOF'
add_executable(answer answer.cpp)
add_test(NAME answer COMMAND answer)
hotelsim_set_up_tests()
EOF
cat >"$source/CMakePresets.json" <<EOF
{
  "version": 6,
  "configurePresets": [
    { "name": "default", "binaryDir": "\${sourceDir}/build", "cacheVariables": { "CMAKE_CXX_COMPILER": "$cxx" } }
  ],
  "buildPresets": [{ "name": "default", "configurePreset": "default" }]
}
EOF
echo 'int main() { return 0; }' >"$source/hotelsim.cpp"
cp "$build_program" "$source/tools/"
answer() { printf 'int main() { return %s; }\n' "$1" >"$source/tests/answer.cpp"; }
# The script calls cmake by name: the one that configured the build trees.
PATH="$(dirname "$cmake"):$PATH"
export PATH
cd "$source"

# As "./dev.sh test" leaves the tree: configured with the tests, all built.
answer 0
"$cmake" --preset default -DHOTELSIM_BUILD_TESTS=ON -DHOTELSIM_BUILD_BENCHMARKS=ON >/dev/null ||
    fail "the project does not configure"
"$cmake" --build --preset default >/dev/null || fail "the project does not build"

# Each change of the source, followed by "./dev.sh start" alone, and what
# ctest must then say of the test: the new binary's verdict, or that it did
# not run.
changes=(
    "0|passes|the binary as built"
    "1|fails|a source changed to fail"
    "0 +|is not run|a source that does not compile"
    "0|passes|a source mended again"
)
for change in "${changes[@]}"; do
    IFS='|' read -r value expected what <<<"$change"
    answer "$value"
    out=$("tools/$(basename "$build_program")" 1 2>&1) || fail "with $what, building the program failed: $out"
    # The test's folder first: run from the top, ctest would build the tree
    # for both.
    for folder in build/tests build; do
        out=$("$ctest" --test-dir "$folder" 2>&1) && status=0 || status=$?
        case "$expected" in
        passes) [ "$status" -eq 0 ] && grep -q 'answer .*Passed' <<<"$out" ;;
        fails) [ "$status" -ne 0 ] && grep -q 'answer .*Failed' <<<"$out" ;;
        "is not run") [ "$status" -ne 0 ] && grep -q 'answer .*Not Run' <<<"$out" ;;
        esac || fail "with $what, ctest in $folder should have found that the test ${expected/is not run/did not run}; it said: $out"
    done
done

# Turned off, the tests leave no list behind that ctest would run.
answer 1
"$cmake" --preset default -DHOTELSIM_BUILD_TESTS=OFF >/dev/null || fail "the project does not configure without tests"
for folder in build build/tests; do
    out=$("$ctest" --test-dir "$folder" 2>&1) || true
    ! grep -q 'answer' <<<"$out" || fail "with the tests off, ctest in $folder still ran the test: $out"
    grep -q 'No tests were found' <<<"$out" || fail "with the tests off, ctest in $folder said: $out"
done
