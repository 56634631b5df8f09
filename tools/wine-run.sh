#!/usr/bin/env bash
# Runs one Windows program under Wine in the project's prefix (the cross build's test emulator).
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
tav_prepare_prefix
exec env LC_ALL=ja_JP.UTF-8 "$WINE" "$@"
