#!/usr/bin/env bash
# Checks that the include graph runs one way: each folder includes only its own headers and
# those of the layers below it, and only platform/ includes Qt, SDL, FluidSynth or ALSA.
#   platform < resources < generation < notation, sound < shell < app, tools
# Prints every include that breaks the order and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
  platform) echo 0 ;;
  resources) echo 1 ;;
  generation) echo 2 ;;
  notation | sound) echo 3 ;;
  shell) echo 4 ;;
  app | tools) echo 5 ;;
  *) echo -1 ;;
  esac
}

status=0
while IFS= read -r line; do
  file=${line%%:*}
  header=$(sed -E 's/.*#include [<"]([^">]+)[">].*/\1/' <<<"${line#*:}")
  from=${file%%/*}
  case "$header" in
  Q* | SDL* | fluidsynth* | alsa/*)
    if [ "$from" != platform ]; then
      echo "$file: $header: only platform/ includes a system library" >&2
      status=1
    fi
    continue
    ;;
  */*) to=${header%%/*} ;;
  *) continue ;; # the standard library and the other system headers
  esac
  [ "$(rank "$to")" = -1 ] && continue
  if [ "$from" != "$to" ] && [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
    echo "$file: $header: $from may not include $to" >&2
    status=1
  fi
done < <(grep -rHE '^#include [<"]' --include='*.h' --include='*.cpp' \
  platform resources generation notation sound shell app tools)
exit $status
