#!/usr/bin/env bash
# Checks that the include graph runs one way: each folder includes only its own headers and
# those of the layers below it,
#   platform < resources < generation < notation, sound < shell < app, tools
# a header named *_internal.h only from the folder it lives in, and system headers only from
# the folders allowed to use them: platform/ is the one place for Qt, SDL, FluidSynth, ALSA
# and the rest of the system; the program's logic uses the C++ standard library alone.
# Prints every include that breaks these rules and exits 1 when there is one.
# Checks the tree it lives in, or the one named as its argument.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A rank=([platform]=0 [resources]=1 [generation]=2 [notation]=3 [sound]=3 [shell]=4
  [app]=5 [tools]=5)

# The C++ standard library, with the C headers in their C++ names.
standard=" algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono
  cinttypes climits clocale cmath compare complex concepts condition_variable cstddef cstdint
  cstdio cstdlib cstring ctime cwchar deque exception filesystem fstream functional
  initializer_list iomanip ios iosfwd iostream istream iterator limits list map memory mutex
  new numbers numeric optional ostream queue random ranges ratio set shared_mutex span sstream
  stdexcept string string_view system_error thread tuple type_traits typeinfo unordered_map
  unordered_set utility variant vector "
standard=$(tr -s "[:space:]" " " <<<"$standard")

# What each folder may include beyond the standard library; platform/ may include anything.
extra() {
  case "$1" in
  resources) echo " png.h " ;; # the build-time glyph maker reads PNG sources
  tools) echo " CLI/CLI.hpp nlohmann/json.hpp unistd.h " ;;
  *) echo " " ;;
  esac
}

status=0
fail() {
  echo "$1" >&2
  status=1
}

include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">]'
while IFS= read -r line; do
  file=${line%%:*}
  [[ ${line#*:} =~ $include_line ]] || continue
  header=${BASH_REMATCH[2]}
  from=${file%%/*}
  if [[ $header == *_internal.h ]]; then
    [ "${header%/*}" = "${file%/*}" ] ||
      fail "$file: $header: an internal header is for its own folder only"
    continue
  fi
  # Tests, benchmarks and fuzz targets sit above every layer.
  [ -n "${rank[$from]:-}" ] || continue
  if [ "${BASH_REMATCH[1]}" = "<" ]; then
    [ "$from" = platform ] && continue
    [[ $standard$(extra "$from") == *" $header "* ]] ||
      fail "$file: $header: $from may not include this system header"
    continue
  fi
  to=${header%%/*}
  [ -n "${rank[$to]:-}" ] || continue
  if [ "$from" != "$to" ] && [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
    fail "$file: $header: $from may not include $to"
  fi
done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' --include='*.h' \
  --include='*.cpp' --include='*.hpp' --include='*.cc' \
  platform resources generation notation sound shell app tools tests bench fuzz 2>/dev/null)
exit $status
