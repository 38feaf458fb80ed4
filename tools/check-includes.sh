#!/bin/sh
# Every quoted include in the sources names a header by its folder from the source root
# ("store/pool.h"), in a folder of the including file's own layer or one below it. The
# include roots of the build already refuse a folder out of reach; this also refuses the
# relative paths ("../ui/attribute.h") that would step around them. A few headers are a
# layer's own calls in their old shape, behind typed ones: only that layer includes them.
set -eu
src="${1:?usage: check-includes.sh SRC_DIR}"

# The folders each layer's files may include from: its own and those below it.
reach() {
  case "$1" in
    platform) echo "platform" ;;
    ui) echo "platform ui" ;;
    model) echo "platform model" ;;
    store) echo "platform model store" ;;
    sheets) echo "platform model sheets" ;;
    outlook) echo "platform model outlook" ;;
    bracket) echo "platform ui model store sheets outlook bracket" ;;
    results | setup | rounds) echo "platform ui model store sheets outlook bracket results setup rounds" ;;
    app) echo "platform ui model store sheets outlook bracket results setup rounds app" ;;
    net) echo "platform ui model store sheets outlook bracket results setup rounds app net" ;;
    *) echo "" ;;
  esac
}

# "header:layer" for each header only its own layer may include.
own_headers="ui/line_editor.h:ui ui/screen_display.h:ui"

found=$(mktemp)
trap 'rm -f "$found"' EXIT
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  allowed=$(reach "$folder")
  if [ -z "$allowed" ]; then
    echo "$folder: a folder of no known layer" >>"$found"
    continue
  fi
  for file in "$dir"*.h "$dir"*.cpp; do
    [ -e "$file" ] || continue
    grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
      sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1 \2/' |
      while read -r line path; do
        top=${path%%/*}
        ok=0
        case "$path" in
          *..* | /*) ;;
          */*) for f in $allowed; do [ "$f" = "$top" ] && ok=1; done ;;
        esac
        [ "$ok" = 1 ] ||
          echo "${file#"$src"/}:$line: \"$path\" is not a header of a layer in reach of $folder"
        for own in $own_headers; do
          if [ "${own%%:*}" = "$path" ] && [ "${own#*:}" != "$folder" ]; then
            echo "${file#"$src"/}:$line: \"$path\" is the ${own#*:} layer's own; use its typed calls"
          fi
        done
      done >>"$found"
  done
done
cat "$found"
[ ! -s "$found" ]
