#!/usr/bin/env bash
# The checks of the Debian package, one per call, as the tests run them:
#   check_package.sh build DIR CPACK CONFIG   builds the package into DIR and unpacks it into DIR/root
#   check_package.sh CHECK DIR                runs one check on what DIR holds
#   check_package.sh man_page_example PAGE PROGRAM
#                                             runs the text-mode example of the
#                                             manual page source PAGE with PROGRAM
# A check prints what it found wrong and exits non-zero.
set -euo pipefail

check=$1
dir=$2
shift 2

fail() {
    echo "package check $check: $*" >&2
    exit 1
}

the_package() {
    local packages=("$dir"/hotelsim_*.deb)
    [ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "expected one package in $dir, found: ${packages[*]}"
    echo "${packages[0]}"
}

case "$check" in
build)
    cpack=$1
    config=$2
    rm -rf "$dir"
    mkdir -p "$dir"
    "$cpack" --config "$config" -G DEB -B "$dir"
    dpkg-deb -x "$(the_package)" "$dir/root"
    ;;
desktop_entry)
    desktop-file-validate "$dir"/root/usr/share/applications/org.hotelsim.hotelsim.desktop
    ;;
metainfo)
    appstreamcli validate --no-net --explain "$dir"/root/usr/share/metainfo/org.hotelsim.hotelsim.metainfo.xml
    ;;
lintian)
    # Lintian refuses to run as root unless told; its verdict is the same.
    lintian --allow-root --fail-on error --display-info "$(the_package)"
    ;;
program)
    program=$dir/root/usr/bin/hotelsim
    [ -x "$program" ] || fail "no program at $program"
    version=$("$program" --version)
    [ "$version" = "hotelsim $(dpkg-deb -f "$(the_package)" Version | sed 's/-[^-]*$//')" ] ||
        fail "--version printed '$version'"
    help=$("$program" --help)
    [[ "$help" == "Usage: hotelsim [options]"* ]] || fail "--help printed '$help'"
    # A text-mode run in a scratch folder that ends with End.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir "$work/A"
    out=$(cd "$work" && printf '3\n\n' | env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --console)
    expected=$'1 Initialize\n2 Read Students Disks\n3 End\nsee ya later aligator'
    [ "$out" = "$expected" ] || fail "the text-mode run printed '$out'"
    ;;
man_page)
    page=$dir/root/usr/share/man/man1/hotelsim.1.gz
    [ -f "$page" ] || fail "no manual page at $page"
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man reported: $warnings"
    # The page renders to text with its sections.
    text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)
    for section in NAME SYNOPSIS OPTIONS "DRIVE A:" FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
        grep -q "^$section" <<<"$text" || fail "no section $section"
    done
    # Each file of the package that SEE ALSO names is in the package.
    see_also=$(sed -n '/^SEE ALSO/,/^[A-Z]/p' <<<"$text" | grep -o '/usr/[^ ),]*' || true)
    [ -n "$see_also" ] || fail "SEE ALSO names no file"
    for file in $see_also; do
        [ -f "$dir/root$file" ] || fail "SEE ALSO names $file, which the package does not hold"
    done
    ;;
man_page_example)
    # The example as the page shows it: the lines of the example block that
    # pipes into the program, with the page's escapes undone, run as a reader
    # of the installed program would.
    page=$dir
    program=$1
    awk '/^\.EX/ { block = ""; inside = 1; next }
         /^\.EE/ { if (block ~ /printf/) print block; inside = 0; next }
         inside { block = block $0 "\n" }' "$page" |
        sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\e/\\/g' |
        "$(dirname "$0")/../tests/docs/run_text_mode_example.sh" "the manual page's example" "$program" hotelsim
    ;;
*)
    fail "unknown check"
    ;;
esac
