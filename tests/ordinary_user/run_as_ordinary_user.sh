#!/usr/bin/env bash
# Runs the given tests of a GoogleTest program as an ordinary user. Run by root, it copies the
# program where nobody can reach it (the build directory may be under /root) and runs it as
# nobody in a home of its own; run by anyone else, it runs the program as it is. A test that
# skips fails here: as an ordinary user every one of them must reach what it checks.
# Usage: run_as_ordinary_user.sh TEST_PROGRAM GTEST_FILTER
set -euo pipefail
program="$1"
filter="$2"
tmp="$(mktemp -d /tmp/zorvane-ordinary.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir "$tmp/home"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  cp "$program" "$tmp/tests"
  chmod 755 "$tmp/tests"
  program="$tmp/tests"
  chown nobody:nogroup "$tmp/home"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$tmp/home"
cd "$tmp/home"
run() {
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" TMPDIR=/tmp QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$tmp/home" "${run_as[@]}" "$@"
}
uid="$(run id -u)"
[ "$uid" -ne 0 ] || { echo "FAIL: still running as root" >&2; exit 1; }
status=0
run "$program" --gtest_filter="$filter" >"$tmp/out" 2>&1 || status=$?
cat "$tmp/out"
[ "$status" -eq 0 ] || exit "$status"
grep -q '^\[  PASSED  \] [1-9]' "$tmp/out" || { echo "FAIL: no test ran" >&2; exit 1; }
if grep -q '^\[  SKIPPED \]' "$tmp/out"; then
  echo "FAIL: a test skipped as user $uid" >&2
  exit 1
fi
echo "PASS as user $uid"
