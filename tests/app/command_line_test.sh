#!/usr/bin/env bash
# Runs the program with each command line and checks its exit status and what it prints.
# Usage: command_line_test.sh PROGRAM VERSION
set -uo pipefail
program=$1 version=$2
failures=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# run EXPECTED_STATUS ARG...: runs the program without any display, so that a command line
# that wrongly starts the window system fails instead of opening a window.
run() {
  local expected=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=none timeout 20 "$program" "$@" >"$out" 2>"$err"
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: aurelophon $(printf '%q ' "$@")exited $status, expected $expected" >&2
    cat "$err" >&2
    failures=$((failures + 1))
    return 1
  fi
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if run 0 --help; then
  [ -s "$err" ] && fail "--help wrote to standard error"
  grep -q '^usage: aurelophon \[--help | --version\]$' "$out" || fail "--help shows no usage"
  grep -q -- '--version' "$out" || fail "--help does not mention --version"
fi

if run 0 --version; then
  [ -s "$err" ] && fail "--version wrote to standard error"
  [ "$(cat "$out")" = "aurelophon $version" ] || fail "--version printed '$(cat "$out")'"
fi

# An answer that cannot be written is a failure, not a silent success.
for option in --help --version; do
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=none timeout 20 "$program" "$option" \
    >/dev/full 2>"$err"
  status=$?
  [ "$status" -eq 1 ] || fail "aurelophon $option >/dev/full exited $status, expected 1"
  grep -q 'cannot write' "$err" || fail "aurelophon $option >/dev/full gave no message"
done

# bad NAMED ARG...: the command line ARG... is refused with one line on standard error that
# names the argument NAMED.
bad() {
  local named=$1
  shift
  local shown
  shown=$(printf '%q ' "$@")
  run 2 "$@" || return
  [ -s "$out" ] && fail "aurelophon ${shown}wrote to standard output"
  local lines
  lines=$(wc -l <"$err")
  [ "$lines" -eq 1 ] || fail "aurelophon ${shown}wrote $lines lines to standard error"
  local expected="aurelophon: unexpected argument '$named'; usage: aurelophon [--help | --version]"
  [ "$(cat "$err")" = "$expected" ] || fail "aurelophon ${shown}said '$(cat "$err")'"
}

bad x x
bad -h -h
bad --helpx --helpx
bad --HELP --HELP
bad -platform -platform offscreen # the window system's own options are not taken either
bad --version --help --version
bad extra --version extra
bad '' ''
bad 'a?b' $'a\nb' # a control character would break the single line

echo "command line: $failures failed"
[ "$failures" -eq 0 ]
