#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, from Debian's packages only.
#   setup.sh run    what building and running the program need
#   setup.sh test   that and what the tests, the fuzzing, the benchmarks and the
#                   package check add (the default)
# Idempotent: when everything is present it only checks and returns.
# Every package named here is in Debian 12, 13 and testing alike; a package the
# system's sources do not offer stops the set-up with one line naming it.
set -euo pipefail

RUN_PACKAGES=(
  build-essential cmake python3
  qt6-base-dev qt6-base-dev-tools libgl-dev libice-dev libsm-dev
  fonts-dejavu-core fonts-dejavu-extra
  libxml2-dev libdbus-1-dev libwayland-dev libxcb1-dev
)
TEST_PACKAGES=(
  pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
  clang libclang-rt-dev clang-format
  xvfb xauth openbox xdotool wmctrl x11-utils x11-apps xclip
  dbus dbus-x11 at-spi2-core python3-pyatspi python3-gi python3-xlib
  time imagemagick
  weston qt6-wayland xwayland
  file lintian desktop-file-utils appstream
)

set_name=${1:-test}
case $set_name in
  run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
  test) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq

# Asked before installing, so that a package this release lacks is named as such
# rather than left to apt's own error.
unknown=()
for p in "${missing[@]}"; do
  candidate=$(apt-cache policy "$p" 2>/dev/null | awk '/Candidate:/ { print $2 }')
  if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then unknown+=("$p"); fi
done
if [ ${#unknown[@]} -gt 0 ]; then
  echo "setup: not in this system's package sources: ${unknown[*]}" >&2
  exit 1
fi
if ! trial=$(apt-get -s install -y --no-install-recommends "${missing[@]}" 2>&1); then
  echo "setup: apt cannot install ${missing[*]}: $(grep -m1 '^E:' <<<"$trial" || true)" >&2
  exit 1
fi
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
