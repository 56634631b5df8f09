#!/usr/bin/env bash
# Installs what the builds and tests need on a fresh Debian machine and generates the Japanese
# locale. Idempotent: asks apt-get only for the packages that are missing, so it needs root only
# the first time (run it as root then: the builds themselves run as the checkout's owner).
set -euo pipefail
packages=(cmake g++ make googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  locales wine64 xvfb xauth x11-utils fonts-ipafont-gothic fonts-ipafont-mincho imagemagick xdotool
  openbox fonts-wine python3 procps util-linux
  dillo)  # the help page's browser (F1), where the desktop has none that Wine's winebrowser finds
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
has_locale() { locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; }

# What needs root: without it, sudo; without sudo, the command to run as root.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "setup: this needs root, and there is no sudo here; as root, run:" >&2
    echo "  $(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/setup.sh" >&2
    echo "setup: (for instance: su -c '$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/setup.sh')" >&2
    exit 1
  fi
}

# apt-get as root, its output shown as it comes. Another apt (the system's daily update, a
# person's install) may hold the package manager's locks: an installation waits for dpkg's lock
# (apt's own timeout, five minutes); apt-get update has no timeout for the package lists' lock,
# so a command that failed on a lock is tried again every two seconds, until five minutes have
# passed since its first try.
apt_get() {
  local said end=$((SECONDS + 300)) status
  said=$(mktemp "${TMPDIR:-/tmp}/tav-setup.XXXXXX")
  while :; do
    status=0
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@" 2>&1 | tee "$said" || status=$?
    [ "$status" != 0 ] && grep -q 'Could not get lock' "$said" && [ "$SECONDS" -lt "$end" ] || break
    echo "setup: another apt holds the package manager's lock; trying again in two seconds" >&2
    sleep 2
  done
  rm -f "$said"
  return "$status"
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine converts command-line texts through the Unix locale: the Japanese one must exist.
if ! has_locale; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  as_root sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
  has_locale || { echo "setup: the ja_JP.UTF-8 locale was not generated (locale -a does not list it)" >&2; exit 1; }
fi
