#!/usr/bin/env bash
# `make deps` as a user who is not root: with a sudo that asks for a
# password, with one that does not, with none, and with SKIP_DEPS=1. The
# package list names one package that no machine has, so it is always
# missing; the sudo here is a stand-in that writes down what it was asked.
# As root the user is "nobody", who may not be able to enter the checkout (a
# clone under root's home): make runs on a copy of the Makefile in a folder
# of the test's own. Exit 77 (skipped) when even that folder is out of reach.
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failed=0

as_user() {
  if [ "$(id -u)" = 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; else "$@"; fi
}

mkdir "$work/checkout"
cp "$source_dir/Makefile" "$work/checkout/Makefile"
chmod 755 "$work/checkout"
chmod 644 "$work/checkout/Makefile"
if ! as_user test -r "$work/checkout/Makefile"; then
  echo "skipped: the user cannot reach $work (set TMPDIR to a folder everyone can enter)"
  exit 77
fi

# deps SUDO-STAND-IN [VAR=VALUE...]: runs make deps, output in $work/out.
deps() {
  local sudo=$1
  shift
  # The make that runs this test may have been given SKIP_DEPS or flags of
  # its own: the make under test starts from none of them.
  as_user env -u SKIP_DEPS -u MAKEFLAGS -u MFLAGS -u MAKELEVEL "$@" \
    make --no-print-directory -C "$work/checkout" deps PACKAGES="dpkg kerbside-absent-package" \
    SUDO="$sudo" >"$work/out" 2>&1
}

expect() {  # expect WHAT CONDITION...
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what"
    sed 's/^/    /' "$work/out"
    failed=1
  fi
}

printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$work/sudo-password"
printf '#!/bin/sh\n[ "$1" = -n ] && exit 0\necho "$@" >>%s/sudo-log\n' "$work" >"$work/sudo-free"
chmod 755 "$work/sudo-password" "$work/sudo-free"
chmod 777 "$work"

deps "$work/sudo-password"
rc=$?
expect "a sudo that needs a password stops make" [ $rc -ne 0 ]
expect "it prints the install line" grep -qxF "    sudo apt-get install -y --no-install-recommends kerbside-absent-package" "$work/out"
expect "it does not try sudo" bash -c "! grep -q 'password is required\|Permission denied' '$work/out'"

deps "$work/no-sudo-here"
rc=$?
expect "without sudo make stops" [ $rc -ne 0 ]
expect "it prints the line to run as root" grep -qxF "    apt-get install -y --no-install-recommends kerbside-absent-package" "$work/out"

deps "$work/sudo-free"
rc=$?
expect "a sudo without password installs" [ $rc -eq 0 ]
expect "through sudo, non-interactively" grep -qxF "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends kerbside-absent-package" "$work/sudo-log"
rm -f "$work/sudo-log"

deps "$work/sudo-free" SKIP_DEPS=1
rc=$?
expect "SKIP_DEPS=1 goes on" [ $rc -eq 0 ]
expect "SKIP_DEPS=1 installs nothing" [ ! -e "$work/sudo-log" ]

exit $failed
