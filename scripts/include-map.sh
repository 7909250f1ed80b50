#!/usr/bin/env bash
# Prints how often the files of one folder include headers of another:
#   <from folder> -> <to folder>  <count>
# one pair a line, sorted by folder.  A pair whose reverse pair is also
# printed (two folders that include each other) is marked "<->".
# Usage: scripts/include-map.sh [FOLDER...]   (default: the source folders)
# Run from the repository root.  Includes are read from #include "a/b/C.h"
# lines (paths from the root); a file's own folder is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  set -- shell scene adventure audio framework match3 platform host
fi
roots=()
for d in "$@"; do [ -d "$d" ] && roots+=("$d"); done
[ ${#roots[@]} -gt 0 ] || { echo "no such folder: $*" >&2; exit 1; }
find "${roots[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) -print0 |
  xargs -0 grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+/[^"]+"' 2>/dev/null |
  sed -E 's|^([^:]*)/[^/:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)/[^/"]*".*$|\1 \2|' |
  awk '$1 != $2 { n[$1 " " $2]++ }
       END {
         for (k in n) { split(k, p, " "); mark = ((p[2] " " p[1]) in n) ? "<->" : "->";
                        printf "%-24s %-3s %-24s %5d\n", p[1], mark, p[2], n[k] }
       }' |
  sort
