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

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine converts command-line texts through the Unix locale: the Japanese one must exist.
if ! has_locale; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  as_root sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
  has_locale || { echo "setup: the ja_JP.UTF-8 locale was not generated (locale -a does not list it)" >&2; exit 1; }
fi
