#!/usr/bin/env bash
# The layer check: every #include "folder/..." in src/ must name a folder its own folder may
# include (scripts/layers.conf). Prints each crossing with its file and line and fails when there is
# one; also fails when a crossing listed as known has gone, so the list is kept up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
conf=scripts/layers.conf

declare -A allowed known seen
while IFS= read -r line; do
    line=${line%%#*}
    [[ -z ${line//[[:space:]]/} ]] && continue
    key=${line%%:*}
    rest=${line#*:}
    if [[ $key == known ]]; then
        read -r file header <<<"$rest"
        known["$file $header"]=1
    else
        allowed[$key]=" $key $rest "
    fi
done <"$conf"

# The layer of a path below src/ ("engine/ui/Text.h" -> engine/ui, "pieces/Rock.h" -> pieces).
layer_of() {
    local path=$1
    case $path in
        engine/ui/*) echo engine/ui ;;
        engine/sdl/*) echo engine/sdl ;;
        */*) echo "${path%%/*}" ;;
        *) echo "" ;;
    esac
}

failures=0
while IFS= read -r file; do
    from=$(layer_of "${file#src/}")
    if [[ -z ${allowed[$from]+set} ]]; then
        echo "$file: the folder $from has no line in $conf"
        failures=$((failures + 1))
        continue
    fi
    while IFS=: read -r number text; do
        header=${text#*\"}
        header=${header%%\"*}
        to=$(layer_of "$header")
        [[ -z $to || $to == "$from" ]] && continue
        if [[ ${allowed[$from]} == *" $to "* ]]; then
            continue
        fi
        if [[ -n ${known["$file $header"]+set} ]]; then
            seen["$file $header"]=1
            continue
        fi
        echo "$file:$number: $from may not include $header ($to is not below it)"
        failures=$((failures + 1))
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

for crossing in "${!known[@]}"; do
    if [[ -z ${seen[$crossing]+set} ]]; then
        echo "$conf: the known crossing '$crossing' is gone: delete its line"
        failures=$((failures + 1))
    fi
done

if ((failures > 0)); then
    echo "layer check: $failures problem(s)"
    exit 1
fi
echo "layer check: every include keeps to the layers"
