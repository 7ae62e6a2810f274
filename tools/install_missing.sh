#!/usr/bin/env bash
# Installs those of the Debian packages named that are missing, through sudo
# when not run as root, after one line that says how many packages come with
# them and roughly how long it takes. Installs nothing when none is missing.
#   install_missing.sh [--keep-out PACKAGE]... PACKAGE...
# A package kept out is not brought in as a recommendation of another (one
# that would change the whole system, say); one installed already stays.
set -euo pipefail

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

kept_out=()
while [ "${1:-}" = --keep-out ]; do
    # apt's "PACKAGE-" form: not installed with the rest, and removed if it
    # were installed, so it is only given for one that is not.
    installed "$2" || kept_out+=("$2-")
    shift 2
done
missing=()
for package in "$@"; do
    installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Updating the package lists to install ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
# What comes with them, from a dry run: the number of packages, the megabytes
# to download, and a rough time at 3.5 seconds a package: a fresh Debian 12
# machine took 16 minutes to download, unpack and set up the first start's
# 270, its build aside. It is an estimate from the count alone: a faster
# mirror, or packages already in apt's cache, take less.
MILLISECONDS_PER_PACKAGE=3500
count=$(LC_ALL=C apt-get install -s "${missing[@]}" "${kept_out[@]}" | grep -c '^Inst ' || true)
megabytes=$(LC_ALL=C apt-get install --print-uris -qq "${missing[@]}" "${kept_out[@]}" |
    awk '{ bytes += $3 } END { printf "%d", (bytes + 999999) / 1000000 }')
minutes=$(((count * MILLISECONDS_PER_PACKAGE + 59999) / 60000))
duration="about $minutes minutes"
[ "$minutes" -gt 1 ] || duration="about a minute"
packages="$count packages"
[ "$count" -ne 1 ] || packages="1 package"
seconds="$((MILLISECONDS_PER_PACKAGE / 1000)).$((MILLISECONDS_PER_PACKAGE % 1000 / 100))"
echo "Installing $packages ($megabytes MB to download): $duration, an estimate at $seconds seconds a package" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" "${kept_out[@]}"
