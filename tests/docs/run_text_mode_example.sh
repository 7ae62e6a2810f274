#!/usr/bin/env bash
# Runs a text-mode example of the documentation as its reader would, in a
# scratch folder where the program is only where that reader has it: "hotelsim"
# on the PATH for the installed program, "./build/hotelsim" for a clone. It
# checks that the example ended with End, read no line the commands do not
# ask for, and left the files of two firms on the disk folder "disk":
#   run_text_mode_example.sh WHERE PROGRAM AS   (the example's script on standard input)
# WHERE names the documentation in what it prints; AS is "hotelsim" or
# "./build/hotelsim".
set -euo pipefail

where=$1
program=$(realpath "$2")
as=$3
script=$(cat)

fail() {
    echo "$where: $*" >&2
    exit 1
}

[ -n "$script" ] || fail "no example that pipes into the program"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/build"
case "$as" in
*/*) ln -s "$program" "$work/$as" ;;
*) ln -s "$program" "$work/bin/$as" ;;
esac
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" \
    XDG_DATA_HOME="$work/data" bash -euo pipefail -c "$script" 2>&1) || fail "the example failed: $out"
[ "$(tail -n 1 <<<"$out")" = "see ya later aligator" ] || fail "the example did not end with End: $out"
! grep -q "^Type 1, 2 or 3" <<<"$out" || fail "the example has a line too many: $out"
for file in parameters firmfile resultfile1 resultfile2; do
    [ -f "$work/disk/$file" ] || fail "the example left no disk/$file"
done
