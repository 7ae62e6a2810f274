#!/usr/bin/env bash
# The README's promises checked against the program as built, one per call:
#   check_readme.sh options README PROGRAM         the options table lists what --help lists, no more
#   check_readme.sh text_mode_example README PROGRAM
#                                                  the text-mode example runs from the clone
#   check_readme.sh shared_folders README PROGRAM  the shared-folder set-up, run as written, gives
#                                                  folders the instructor and the groups can use
# A check prints what it found wrong and exits 1; one the machine cannot run
# prints "Skipped: " and why, and exits 77.
set -euo pipefail

check=$1
readme=$2
program=$(realpath "$3")

fail() {
    echo "README check $check: $*" >&2
    exit 1
}

skip() {
    echo "Skipped: $*"
    exit 77
}

# The fenced code blocks of the README that hold the text, each as it stands.
code_block_with() {
    awk -v text="$1" '/^ *```/ { if (inside && index(block, text)) print block; inside = !inside; block = ""; next }
                      inside { sub(/^  /, ""); block = block $0 "\n" }' "$readme"
}

case "$check" in
options)
    # Each option as "spelling VALUE" (or the spelling alone), one a line.
    table=$(awk '/^Options \(`hotelsim --help`\):/ { inside = 1; next }
                 inside && /^\|/ { print; next }
                 inside && NF { exit }' "$readme" |
        awk -F'|' 'NR > 2 { print $2 }' | grep -o '`-[^`]*`' | tr -d '`' | sort -u)
    [ -n "$table" ] || fail "no options table after \"Options (\`hotelsim --help\`):\""
    # --help: an option's line begins with two blanks and a dash; the names
    # before the description share its value ("-h, --help", "--disk <DIR>").
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help |
        awk '/^Options:/ { inside = 1; next }
             inside && /^  -/ { sub(/^  /, ""); split($0, parts, /  +/); print parts[1] }' |
        while IFS= read -r names; do
            value=
            [[ "$names" =~ \<([^>]*)\>$ ]] && value=" ${BASH_REMATCH[1]}"
            names=${names% <*}
            IFS=', ' read -ra spellings <<<"$names"
            for spelling in "${spellings[@]}"; do
                [ -n "$spelling" ] && echo "$spelling$value"
            done
        done | sort -u)
    [ -n "$help" ] || fail "--help listed no options"
    missing=$(comm -23 <(echo "$help") <(echo "$table"))
    extra=$(comm -13 <(echo "$help") <(echo "$table"))
    wrong=
    [ -z "$missing" ] || wrong+=$'\n'"options --help lists that the README's table lacks:"$'\n'"$missing"
    [ -z "$extra" ] || wrong+=$'\n'"options of the README's table that --help does not list:"$'\n'"$extra"
    [ -z "$wrong" ] || fail "$wrong"
    ;;
text_mode_example)
    code_block_with '--console --disk' | grep -v '^$' |
        "$(dirname "$0")/run_text_mode_example.sh" "the README's text-mode example" "$program" ./build/hotelsim
    ;;
shared_folders)
    [ "$(id -u)" -eq 0 ] || skip "making users and groups and mounting a throwaway /srv needs root"
    # setfacl too: the block would install it.
    for tool in unshare runuser useradd groupadd getent setfacl; do
        command -v "$tool" >/dev/null || skip "no $tool here"
    done
    # The rest runs in a private mount namespace, where a tmpfs stands for
    # /srv and a copy of /etc takes the users and groups the block makes.
    if [ "${HOTELSIM_IN_NAMESPACE:-}" != yes ]; then
        why=$(unshare -m --propagation private true 2>&1) || skip "a private mount namespace is refused here ($why)"
        HOTELSIM_IN_NAMESPACE=yes exec unshare -m --propagation private "$0" "$@"
    fi
    why=$(mount -t tmpfs -o mode=0755 hotelsim-srv /srv 2>&1) || skip "a tmpfs on /srv is refused here ($why)"
    # The test's own files go beside the class's, on the same throwaway tmpfs.
    work=/srv/hotelsim-test
    mkdir -m 0755 "$work" "$work/bin" "$work/shim"
    cp -a /etc "$work/etc"
    mount --bind "$work/etc" /etc
    # The block is typed by the instructor, through sudo; here root runs it
    # with sudo standing for itself.
    printf '#!/bin/sh\nexec "$@"\n' >"$work/shim/sudo"
    chmod 0755 "$work/shim/sudo"
    install -m 0755 "$program" "$work/bin/hotelsim"
    useradd -M -N -s /bin/sh teacher
    install -d -m 0700 -o teacher "$work/teacher"

    block=$(code_block_with 'groupadd')
    [ -n "$block" ] || fail "no shared-folder set-up block (one that makes groups with groupadd)"
    expect_mode() {
        local shown
        shown=$(stat -c '%U:%G %a' "$1")
        [ "$shown" = "$2" ] || fail "$1 is $shown, not $2"
    }
    # In sh, then again in bash: it is typed in either, and may be run twice.
    for shell in sh bash; do
        out=$(cd "$work/teacher" && env PATH="$work/shim:$PATH" USER=teacher "$shell" -eu -c "$block" 2>&1) ||
            fail "the set-up block failed in $shell: $out"
        expect_mode /srv/class "teacher:root 711"
        made=$(cd /srv/class && echo *)
        [ "$made" = "firm1 firm2 firm3" ] || fail "in $shell, the set-up block made $made in /srv/class"
        for n in 1 2 3; do
            expect_mode "/srv/class/firm$n" "teacher:group$n 2770"
        done
    done
    # Each group's student, as the README says to add them.
    for n in 1 2 3; do
        useradd -M -N -s /bin/sh "student$n"
        usermod -aG "group$n" "student$n"
    done

    # The program as the instructor runs it, in text mode, with the lines
    # of the named input file on standard input; its output and errors come
    # back, and it must end with End having read no line too many. The
    # instructor and the students keep their files to themselves (umask 077):
    # the folders' ACL must make them readable all the same.
    expect_run() {
        local what=$1 input=$2
        shift 2
        local out
        out=$(runuser -u teacher -- env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$work/teacher" \
            XDG_DATA_HOME="$work/teacher/data" XDG_RUNTIME_DIR="$work/teacher" \
            sh -c 'umask 077 && cd "$HOME" && exec "$0" "$@"' "$work/bin/hotelsim" --console "$@" <"$work/$input" 2>&1) ||
            fail "$what ended with status $?: $out"
        [ "$(tail -n 1 <<<"$out")" = "see ya later aligator" ] || fail "$what did not end with End: $out"
        ! grep -q "^Type 1, 2 or 3" <<<"$out" || fail "$what read a line too many: $out"
        echo "$out"
    }
    # "Initialize" of N firms with every notice dismissed, a round of N
    # firms, each followed by "End".
    for firms in 1 2 3; do
        { printf '1\n\nBay\n%d\n' "$firms"; printf '\n%.0s' $(seq $((firms + 2))); printf '3\n\n'; } \
            >"$work/initialize-$firms"
        { printf '2\n'; printf '\n%.0s' $(seq $((2 * firms + 2))); printf '3\n\n'; } >"$work/round-$firms"
    done
    as_student() {
        local n=$1
        shift
        runuser -u "student$n" -- sh -c 'umask 077 && exec "$@"' sh "$@" >/dev/null 2>&1
    }

    out=$(expect_run "Initialize as the instructor" initialize-3 --folders /srv/class)
    [ -f /srv/class/firm1/parameters ] || fail "firm1 has no parameters after Initialize: $out"
    for n in 1 2 3; do
        for file in firmfile "resultfile$n"; do
            [ -f "/srv/class/firm$n/$file" ] || fail "firm$n has no $file after Initialize: $out"
        done
    done
    # Each group reads and writes its own folder only, and lists no other.
    as_student 2 cat /srv/class/firm2/resultfile2 || fail "student2 cannot read firm2/resultfile2"
    as_student 2 sh -c 'echo decisions >/srv/class/firm2/decisions' || fail "student2 cannot write to firm2"
    ! as_student 2 cat /srv/class/firm1/resultfile1 || fail "student2 can read firm1/resultfile1"
    ! as_student 2 ls /srv/class || fail "student2 can list /srv/class"
    # A round replaces the result files; the group still reads its new one.
    before=$(cat /srv/class/firm2/resultfile2)
    out=$(expect_run "a round as the instructor" round-3 --folders /srv/class)
    ! grep -q "denied" <<<"$out" || fail "the round could not read a file: $out"
    [ "$(cat /srv/class/firm2/resultfile2)" != "$before" ] || fail "the round left firm2/resultfile2 as it was"
    as_student 2 cat /srv/class/firm2/resultfile2 || fail "student2 cannot read the round's resultfile2"

    # A DIR that is not the instructor's: passing through it is all the
    # program needs while the firms' folders are there, and making a missing
    # folder is what fails, when "Initialize" gets to it.
    mkdir -m 0711 /srv/passage
    install -d -o teacher /srv/passage/firm1 /srv/passage/firm2
    expect_run "Initialize into a folder the instructor only passes through" initialize-2 \
        --folders /srv/passage >/dev/null
    # A DIR the instructor cannot even pass through is refused at once.
    mkdir -m 0700 /srv/private
    out=$(runuser -u teacher -- "$work/bin/hotelsim" --console --folders /srv/private 2>&1 </dev/null) &&
        fail "a DIR the instructor cannot pass through was taken: $out"
    [ "$out" = "hotelsim: --folders: /srv/private cannot be passed through" ] ||
        fail "a DIR the instructor cannot pass through gave: $out"
    # Where firm 1's folder cannot be made, "Initialize" stops at its first
    # file, after the notice that asks for a disk, and the menu comes again.
    mkdir -m 0711 /srv/closed
    printf '1\n\nBay\n1\n\n3\n\n' >"$work/initialize-refused"
    out=$(expect_run "Initialize where the instructor cannot make the folders" initialize-refused \
        --folders /srv/closed)
    grep -qx -e "File access denied." <<<"$out" || fail "no \"File access denied.\" for /srv/closed: $out"
    grep -qx -e "  /srv/closed/firm1" <<<"$out" || fail "the error does not name /srv/closed/firm1: $out"
    [ -z "$(ls -A /srv/closed)" ] || fail "Initialize left files in /srv/closed: $(ls -A /srv/closed)"
    ;;
*)
    fail "unknown check"
    ;;
esac
