#!/usr/bin/env bash
# Installs those of the Debian packages named that are missing, through sudo
# when not run as root, after one line that says how many packages come with
# them and roughly how long it takes. Installs nothing when none is missing.
set -euo pipefail

missing=()
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Updating the package lists to install ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
# What comes with them, from a dry run: the number of packages, the megabytes
# to download, and a rough time at two seconds a package, about what a fresh
# machine takes to download, unpack and set one up.
count=$(LC_ALL=C apt-get install -s "${missing[@]}" | grep -c '^Inst ' || true)
megabytes=$(LC_ALL=C apt-get install --print-uris -qq "${missing[@]}" |
    awk '{ bytes += $3 } END { printf "%d", (bytes + 999999) / 1000000 }')
minutes=$(((count * 2 + 59) / 60))
duration="about $minutes minutes"
[ "$minutes" -gt 1 ] || duration="about a minute"
packages="$count packages"
[ "$count" -ne 1 ] || packages="1 package"
echo "Installing $packages ($megabytes MB to download), $duration" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
