#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The normal build and its tests, the end-to-end ones included, inside a fresh
# Debian root made here with debootstrap: what a newcomer on that release meets.
#   test-in-root.sh trixie|testing
# Needs root (debootstrap, chroot, mounts). Each run makes its root anew from
# the archive the host's apt sources name, copies this checkout into it, runs
# scripts/setup.sh test there, builds with -Werror and runs ctest. Downloaded
# packages are kept beside the root so that a second run fetches less.
# DIAG_ROOTS=DIR keeps the roots somewhere else (default /var/tmp/dijagonale-roots);
# JOBS=N limits the build and the tests to N jobs (default: every core).
set -euo pipefail

suite=${1:-}
case $suite in
  trixie | testing) ;;
  *)
    echo "usage: $0 trixie|testing" >&2
    exit 2
    ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  echo "test-in-root: needs root (debootstrap, chroot and mounts)" >&2
  exit 2
fi
for tool in debootstrap chroot findmnt flock; do
  command -v "$tool" >/dev/null || { echo "test-in-root: $tool is missing" >&2; exit 2; }
done

source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
# One place per checkout and release, so that checkouts side by side do not meet.
tag=$(printf '%s' "$source_dir" | cksum | cut -d' ' -f1)
base=${DIAG_ROOTS:-/var/tmp/dijagonale-roots}/$(basename "$source_dir")-$tag
root=$base/$suite
cache=$base/$suite-debs
mkdir -p "$base" "$cache"

# The host's Debian archive (deb822 or one-line sources), not its security one.
mirror() {
  local uri
  uri=$(awk '/^URIs:/ { print $2 }' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -v security | head -n 1 || true)
  if [ -z "$uri" ]; then
    uri=$(awk '$1 == "deb" && $2 !~ /^\[/ { print $2 }' /etc/apt/sources.list 2>/dev/null |
      grep -v security | head -n 1 || true)
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

# Everything this script left running or mounted in the root, also what a run
# that was killed left behind: processes by their id, mounts deepest first.
release_root() {
  local pid mounted
  [ -d "$root" ] || return 0
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    if [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ]; then
      kill -9 "$pid" 2>/dev/null || true
    fi
  done
  mounted=$(findmnt -rn -o TARGET | grep -E "^$root(/|$)" | sort -r || true)
  for m in $mounted; do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
}

exec 9>"$base/$suite.lock"
if ! flock -n 9; then
  echo "test-in-root: another run uses $root" >&2
  exit 1
fi
trap release_root EXIT
trap 'exit 130' INT TERM HUP

started=$SECONDS
step() { echo "== test-in-root $suite: $* ($((SECONDS - started)) s)"; }

step "a fresh root in $root"
release_root
if findmnt -rn -o TARGET | grep -qE "^$root(/|$)"; then
  echo "test-in-root: $root still has mounts; not removing it" >&2
  exit 1
fi
rm -rf --one-file-system "$root"
archive=$(mirror)
if ! debootstrap --variant=minbase --cache-dir="$cache" "$suite" "$root" "$archive" \
  >"$base/$suite-debootstrap.log" 2>&1; then
  tail -n 20 "$base/$suite-debootstrap.log" >&2
  echo "test-in-root: debootstrap of $suite from $archive failed" >&2
  exit 1
fi
echo "deb $archive $suite main" >"$root/etc/apt/sources.list"
if [ "$suite" = testing ]; then
  # testing's Release files may be past their Valid-Until on a mirror snapshot.
  echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99valid-until"
fi
# A root thrown away after the run needs no fsync after every unpacked file.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
# Never ask, never start services inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"

mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mkdir -p "$root/var/cache/apt/archives"
mount --bind "$cache" "$root/var/cache/apt/archives"

step "copying the checkout to /src"
mkdir -p "$root/src"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # What is tracked or would be added; never the build folders.
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    tar -C "$source_dir" --null --no-recursion --ignore-failed-read -T - -cf - |
    tar -xf - -C "$root/src"
else
  tar -C "$source_dir" --exclude='./build*' --exclude=./out -cf - . | tar -xf - -C "$root/src"
fi

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 CI=true DEBIAN_FRONTEND=noninteractive XSESSION_FIRST_DISPLAY=600 \
    /bin/bash -c "cd /src && $1" </dev/null
}

step "scripts/setup.sh test"
in_root "bash scripts/setup.sh test"
step "normal build"
in_root "cmake -S . -B build/release -DDIAG_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDIAG_BUILD_TESTS=ON -DDIAG_BUILD_BENCH=ON >/dev/null && cmake --build build/release -j $jobs"
step "tests"
status=0
in_root "ctest --test-dir build/release --output-on-failure -j $jobs --timeout 600" || status=$?
step "done, exit $status"
exit "$status"
