#!/usr/bin/env bash
# Says, one line each, which tests the last ctest run of each build tree named
# skipped and why, from the tree's Testing/Temporary/LastTest.log: a case that
# GoogleTest skipped (its "file:line: Skipped" and the message after it), and
# a test script that printed "Skipped: WHY". A tree without a log is passed
# over. Prints nothing when nothing was skipped.
#   skipped_tests.sh TREE...
set -euo pipefail

for tree in "$@"; do
    log=$tree/Testing/Temporary/LastTest.log
    [ -f "$log" ] || continue
    awk -v tree="${tree%/}" '
        /^[0-9]+\/[0-9]+ Test: / { test = $3; collecting = 0; next }
        /^Skipped: / { print "  " tree "/" test ": " substr($0, 10); next }
        / Skipped$/ { collecting = 1; reason = ""; next }
        collecting && /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
            print "  " tree "/" test " " $4 ": " reason
            collecting = 0
            next
        }
        collecting && NF { reason = reason (reason == "" ? "" : " ") $0 }
    ' "$log"
done
