#!/bin/bash
# Every file of a tarvex floor includes only headers of its own floor and of the floors below it (the order of
# tarvex/CMakeLists.txt); the pure console floor includes nothing of the platform floor, and the console layer
# nothing of the programs. The link catches a call upward; this catches what a header alone would bring in.
set -u
root=${1:?usage: floor_includes.sh PROJECT_ROOT}
floors=(core screen editing printer menus frame)
bad=0
for ((i = 0; i < ${#floors[@]}; i++)); do
  allowed="${floors[*]:0:i+1}"
  for f in "$root"/tarvex/"${floors[i]}"/*.{h,cpp}; do
    [ -e "$f" ] || continue
    while IFS= read -r used; do
      case " $allowed " in
        *" $used "*) ;;
        *) echo "${f#"$root"/}: includes tarvex/$used/, a floor above ${floors[i]}"; bad=1 ;;
      esac
    done < <(sed -n 's|^#include "tarvex/\([a-z0-9_]*\)/.*|\1|p' "$f")
  done
done
for f in "$root"/console/pure/*.{h,cpp}; do
  grep -q '^#include "console/platform/' "$f" && echo "${f#"$root"/}: includes the platform floor" && bad=1
done
for f in "$root"/console/*/*.{h,cpp}; do
  grep -Eq '^#include "(tarvex|tarvex3|preview)/' "$f" && echo "${f#"$root"/}: includes a program" && bad=1
done
exit $bad
