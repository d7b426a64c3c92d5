#!/usr/bin/env bash
# The include check passes the tree as it is and catches each kind of include that breaks
# the layers, one at a time, in a copy of the sources.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in platform resources generation notation sound shell app tools tests bench fuzz; do
  cp -r "$source_dir/$folder" "$work/"
done
check="$source_dir/scripts/check_layers.sh"

if ! bash "$check" "$work" 2>"$work/out"; then
  echo "the tree as it is fails the check:" >&2
  cat "$work/out" >&2
  exit 1
fi

status=0
# file | include line added to it | what the check must name
while IFS='|' read -r file include expected; do
  cp "$work/$file" "$work/saved"
  echo "$include" >>"$work/$file"
  if bash "$check" "$work" 2>"$work/out" || ! grep -qF "$file: $expected" "$work/out"; then
    echo "not caught: '$include' in $file; the check said:" >&2
    cat "$work/out" >&2
    status=1
  fi
  cp "$work/saved" "$work/$file"
done <<'CASES'
shell/main_window.cpp|#include "platform/window/window_internal.h"|platform/window/window_internal.h: an internal header
tests/shell/scorecard_test.cpp|# include "platform/window/dialog_internal.h"|platform/window/dialog_internal.h: an internal header
sound/playback.h|#include <pulse/simple.h>|pulse/simple.h: sound may not include
notation/layout.cpp|#include <sndfile.h>|sndfile.h: notation may not include
shell/main_window.cpp|  #include <QWidget>|QWidget: shell may not include
generation/generator.cpp|#include <fluidsynth.h>|fluidsynth.h: generation may not include
app/main.cpp|#include <alsa/asoundlib.h>|alsa/asoundlib.h: app may not include
notation/layout.cpp|#include "sound/playback.h"|sound/playback.h: notation may not include sound
platform/gdi/gdi.cpp|#include "shell/main_window.h"|shell/main_window.h: platform may not include shell
CASES
exit $status
