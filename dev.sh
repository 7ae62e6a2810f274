#!/usr/bin/env bash
# Sets up a Debian 12 machine for hotelsim, builds it, then starts the program
# ("./dev.sh start [options]"), runs every test ("./dev.sh test") or builds the
# Debian package into build/ ("./dev.sh package"). Starting and packaging
# install and build only the program; the tests install and build the rest.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    echo "usage: ./dev.sh start [hotelsim options] | ./dev.sh test | ./dev.sh package" >&2
    exit 2
}
[ $# -ge 1 ] || usage
action=$1
shift
case "$action" in start | test | package) ;; *) usage ;; esac

# What the build, the tests and the window need; only the missing ones are installed.
packages=(g++ cmake make qt6-base-dev libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core)
# Qt SVG, for a chart saved as SVG. Its real package's name: dpkg knows only
# installed packages, not the libqt6svg6-dev that qt6-svg-dev provides, so
# that name would count as missing on every run.
packages+=(qt6-svg-dev)
# MPFR: the software form of the round's 80-bit reals.
packages+=(libmpfr-dev)
# The fuzz targets: Clang and its runtimes (libFuzzer, the sanitizers).
packages+=(clang-14 libclang-rt-14-dev)
# The layout check of the sources (the source_layout test) needs this
# clang-format: another version lays some lines out differently.
packages+=(clang-format-14)

# --- The program alone, the package, and the package's checks.
# What only the tests and the benchmarks need; starting the program skips them.
test_only_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev clang-format-14)
# The package: dpkg-shlibdeps (in dpkg-dev) works out its dependencies, and
# CPack finds the programs for it with file.
package_packages=(dpkg-dev file)
# The tools the package checks of the tests run, and pdftotext, with which
# the tests read the results' PDF back.
package_check_packages=(desktop-file-utils appstream lintian man-db poppler-utils)
# setfacl, with which the README's shared-folder set-up lets the instructor
# read what the students write; the test of the README runs that set-up.
readme_packages=(acl)
# The aarch64 run (tools/test_aarch64.sh): the cross compiler and qemu-user,
# installed with the rest so that the run asks for nothing later. qemu-user
# recommends registering qemu with the kernel for every foreign binary of the
# machine (qemu-user-binfmt, or qemu-user-static); the run calls qemu itself,
# so neither comes with it.
aarch64_packages=(g++-aarch64-linux-gnu qemu-user)
keep_out=(--keep-out qemu-user-binfmt --keep-out qemu-user-static)
if [ "$action" != test ]; then
    program_packages=()
    for package in "${packages[@]}"; do
        [[ " ${test_only_packages[*]} " == *" $package "* ]] || program_packages+=("$package")
    done
    packages=("${program_packages[@]}")
fi
case "$action" in
test) packages+=("${package_packages[@]}" "${package_check_packages[@]}" "${readme_packages[@]}" "${aarch64_packages[@]}") ;;
package) packages+=("${package_packages[@]}") ;;
esac
# ---
tools/install_missing.sh "${keep_out[@]}" "${packages[@]}"

# --- How long the first build takes: an estimate from this machine's core
# count, of the work that spreads over the cores (in core-minutes) and the
# part that does not (four fuzz targets a minute each, the configure steps,
# the longest tests, the arm64 downloads). The program alone measured 3
# core-minutes of processor time (a fresh two-core machine reached the window
# about 2 minutes after its packages). The whole test run took 9 min 13 s on
# 15 cores from fresh trees, and some 22 minutes on a fresh two-core machine
# (its 38 less the 16 that its 270 packages take at 3.5 seconds each): 30
# core-minutes and 7 that do not spread fit both.
cores=$(nproc)
say_build_time() { # WHAT CORE_MINUTES FIXED_MINUTES
    local minutes=$((($2 + cores - 1) / cores + $3)) duration on
    duration="about $minutes minutes"
    [ "$minutes" -gt 1 ] || duration="about a minute"
    on="$cores cores"
    [ "$cores" -ne 1 ] || on="1 core"
    echo "$1: $duration the first time, an estimate for this machine's $on; later only what changed is built again" >&2
}

# --- The program alone for start and package, everything for the tests.
if [ "$action" = test ]; then
    [ -d build-debug ] || say_build_time "Building and running every test" 30 7
    cmake --preset default -DHOTELSIM_BUILD_TESTS=ON -DHOTELSIM_BUILD_BENCHMARKS=ON
    cmake --build --preset default -j "$cores"
else
    [ -x build/hotelsim ] || say_build_time "Building the program" 3 0
    tools/build_program.sh "$cores"
fi

if [ "$action" = package ]; then
    cpack --config build/CPackConfig.cmake -G DEB -B build
    echo "Install it with: sudo apt install ./build/hotelsim_*.deb" >&2
    exit 0
fi
# ---

if [ "$action" = start ]; then
    # Drive a: of the game is the folder A here unless the caller names a
    # folder (--disk), the folder of the firms' folders (--folders) or where the
    # sticks are mounted (--media).
    disk_named=no
    for argument in "$@"; do
        case "$argument" in
        --disk | --disk=* | -disk | -disk=* | --media | --media=* | -media | -media=* | --folders | --folders=* | -folders | -folders=*)
            disk_named=yes
            ;;
        esac
    done
    if [ "$disk_named" = no ]; then
        mkdir -p A
        set -- --disk A "$@"
    fi
    exec ./build/hotelsim "$@"
fi

# The tests need no display: the window tests run on Qt's offscreen platform.
unset QT_QPA_PLATFORMTHEME
# At the end, however the run ends: each test the machine could not run, one
# line each with why, from the trees tested so far.
tested=()
say_skipped() {
    local skipped
    skipped=$(tools/skipped_tests.sh "${tested[@]}") || return 0
    [ -z "$skipped" ] || printf 'Skipped here, and why:\n%s\n' "$skipped" >&2
}
trap say_skipped EXIT
# Nothing the run makes may stay behind in /tmp: the tests keep their files in
# the build trees (see cmake/test_files.cmake), and the compilers, the fuzz
# targets and the tools run here get a folder of the build tree too. What is
# in /tmp now is compared with what is there at the end.
tmp_entries() { find /tmp -mindepth 1 -maxdepth 1 -user "$(id -u)" -printf '%f\n' | sort; }
tmp_before=$(tmp_entries)
mkdir -p build/tmp
export TMPDIR=$PWD/build/tmp
tested+=(build)
ctest --preset default -j "$cores"

# The same tests built with the address and undefined-behaviour sanitizers;
# a report fails the test that made it.
cmake --preset debug
cmake --build --preset debug -j "$cores"
tested+=(build-debug)
ctest --preset debug -j "$cores"

# Each fuzz target runs for a bounded time from its seeds in fuzz/corpus; what
# it finds beyond them stays in build-fuzz/corpus. A crash, a sanitizer report
# or a broken invariant stops the target with a failure and fails the run;
# the input that caused it is left in build-fuzz/.
cmake --preset fuzz
cmake --build --preset fuzz -j "$cores"
for seeds in fuzz/corpus/*/; do
    target=$(basename "$seeds")
    mkdir -p "build-fuzz/corpus/$target"
    echo "Fuzzing $target for 60 seconds" >&2
    "./build-fuzz/fuzz/$target" -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix=build-fuzz/ -print_final_stats=1 "build-fuzz/corpus/$target" "$seeds"
done

# The same core and its tests with the round's 80-bit reals computed by the
# software form (MPFR) instead of the x87 unit; no window, no benchmarks.
cmake --preset software-extended
cmake --build --preset software-extended -j "$cores"
tested+=(build-software)
ctest --preset software-extended -j "$cores"

# The core and its tests cross-built for 64-bit ARM, where the software form
# is the only one, and run under qemu-user.
tested+=(build-aarch64/build)
./tools/test_aarch64.sh

# What the run left in /tmp, if anything: each new entry of the user's there
# is named, and the run fails.
left=$(comm -13 <(echo "$tmp_before") <(tmp_entries))
if [ -n "$left" ]; then
    echo "The run left these in /tmp (or something else running meanwhile made them):" >&2
    echo "$left" | sed 's/^/  /' >&2
    exit 1
fi
echo "Every test passed, and nothing was left in /tmp." >&2
