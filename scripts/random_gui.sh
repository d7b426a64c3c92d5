#!/usr/bin/env bash
# Drives the program with random keys and clicks on a private X server with a window
# manager, as a restless user would: the command letters, the answers, the menus' Alt keys,
# Enter, Escape, Tab, the arrows and clicks anywhere on the screen, so that dialogs, message
# boxes, help windows and the scorecard open and close in every order. An answered exit
# question ends the program with status 0; it is started again. Any other end (a signal, a
# sanitizer's report) stops the run with the last actions and the program's stderr.
# Usage: random_gui.sh [BUILD_DIR [ACTIONS [SEED]]]   (build/, 500 actions, a random seed)
# BUILD_DIR build-sanitize runs it under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
actions=${2:-500}
seed=${3:-$RANDOM}
program=$dir/app/aurelophon
[ -x "$program" ] || { echo "random_gui.sh: build $dir first" >&2; exit 2; }
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "random_gui.sh: $tool is missing: run scripts/deps.sh" >&2; exit 2; }
done

work=$(mktemp -d)
cleanup() {
  kill -9 "${app:-}" "${manager:-}" "${xvfb:-}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
export XDG_RUNTIME_DIR="$work" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
openbox >/dev/null 2>&1 &
manager=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

starts=0
startProgram() {
  SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$program" 2>>"$work/stderr" &
  app=$!
  starts=$((starts + 1))
  xdotool search --sync --limit 1 --onlyvisible --name '^AURELOPHON$' >/dev/null 2>&1 || true
}

# Whether the program has ended badly; one that ended by the exit question is started again.
checkProgram() {
  if kill -0 "$app" 2>/dev/null; then
    return 0
  fi
  local status=0
  wait "$app" || status=$?
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: AddressSanitizer|runtime error:|LeakSanitizer' "$work/stderr"; then
    echo "random_gui.sh: the program ended with status $status after action $1 (seed $seed)"
    echo "last actions:"
    tail -n 20 "$work/actions" | sed 's/^/  /'
    echo "stderr:"
    sed 's/^/  /' "$work/stderr"
    exit 1
  fi
  startProgram
}

keys=(s S a p c 1 2 3 4 5 6 Return Escape Tab space Left Right Up Down Home End Prior Next
  alt+o alt+t alt+s alt+h alt+F4 i k m r h n o t e alt+r alt+i)
RANDOM=$seed
startProgram
for ((action = 1; action <= actions; action++)); do
  if ((RANDOM % 4 == 0)); then
    x=$((RANDOM % 1024)) y=$((RANDOM % 768))
    echo "$action click $x $y" >>"$work/actions"
    xdotool mousemove "$x" "$y" click 1 2>/dev/null || true
  else
    key=${keys[RANDOM % ${#keys[@]}]}
    echo "$action key $key" >>"$work/actions"
    xdotool key "$key" 2>/dev/null || true
  fi
  sleep "0.0$((RANDOM % 10))"
  checkProgram "$action"
done
sleep 1
checkProgram "$actions"
echo "random_gui.sh: $actions actions (seed $seed), the program started $starts times, no fault"
