#!/usr/bin/env bash
# make fuzz: runs every reader's fuzz target (build/fuzz/fuzz/fuzz_<target>, the fuzz preset) for
# SECONDS seconds, FUZZ_JOBS targets at a time, and prints a line per target at the end:
# executions, corpus size, findings.
#
#   bash scripts/fuzz.sh SECONDS        (FUZZ_JOBS=N in the environment: N targets at once)
#
# The seed corpora are laid out anew each run under build/fuzz/run/seeds/: the shipped levels, the
# cell table and scripts copied, stored object files and preference stores written by the game's
# own writers (slimewell-fuzz-seeds). What a target learns stays in build/fuzz/run/corpus/<target>/
# for the next run. Every input a target fails on (crash, sanitizer report, leak, hang, a broken
# promise of its reader) is kept in fuzz/regressions/<target>/, which the test suite replays; a
# target that fails is started again for the rest of its time, up to MAX_FINDINGS findings. The
# run fails when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "fuzz: SECONDS must be a whole number of seconds, 1 or more (not \"$seconds\")" >&2
    exit 2
fi
targets=(level cells script stored preferences)
jobs=${FUZZ_JOBS:-$(($(nproc) < ${#targets[@]} ? $(nproc) : ${#targets[@]}))}
if ! [[ $jobs =~ ^[0-9]+$ ]] || [ "$jobs" -lt 1 ]; then
    echo "fuzz: FUZZ_JOBS must be a whole number, 1 or more (not \"$jobs\")" >&2
    exit 2
fi
readonly MAX_FINDINGS=3
# Seconds between progress lines.
readonly PULSE=5

bin=build/fuzz/fuzz
work=build/fuzz/run
regressions=fuzz/regressions

# Options of one target beyond the common ones ("-max_len=4096" to keep a target's inputs short
# while a fault that needs long ones is being mended); none at present.
declare -A options=()

for target in "${targets[@]}"; do
    if [ ! -x "$bin/fuzz_$target" ]; then
        echo "fuzz: $bin/fuzz_$target is missing; build the fuzz preset first (make fuzz does)" >&2
        exit 2
    fi
done

lay_out_seeds() {
    rm -rf "$work/seeds" "$work/state"
    mkdir -p "$work/state" "$work/logs"
    for target in "${targets[@]}"; do
        mkdir -p "$work/seeds/$target" "$work/corpus/$target" "$regressions/$target"
    done
    cp data/Levels/*.json "$work/seeds/level/"
    cp data/GridConfig.json "$work/seeds/cells/"
    cp scripts/screens/*.txt "$work/seeds/script/"
    cp tests/app/golden/run.txt "$work/seeds/script/golden-run.txt"
    cp bench/scene/chain.txt "$work/seeds/script/chain.txt"
    if ! "$bin/slimewell-fuzz-seeds" "$work/seeds/stored" "$work/seeds/preferences" \
        >"$work/logs/seeds.log" 2>&1; then
        cat "$work/logs/seeds.log" >&2
        echo "fuzz: the stored object and preference seeds could not be written" >&2
        exit 1
    fi
}

findings_of() {
    find "$regressions/$1" -maxdepth 1 -type f \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort
}

# Runs one target until its time is up; leaves "executions corpus findings" in state/<target>.
run_target() {
    local target=$1
    local deadline=$((SECONDS + seconds))
    local executions=0 corpus=0 findings=0 round=0 status
    local log before after ran
    : >"$work/logs/$target.log"
    while [ $((deadline - SECONDS)) -ge 1 ] && [ "$findings" -lt "$MAX_FINDINGS" ]; do
        round=$((round + 1))
        log="$work/logs/$target.$round.log"
        echo "running $round" >"$work/state/$target"
        before=$(findings_of "$target")
        status=0
        # shellcheck disable=SC2086 # the options are words on purpose
        "$bin/fuzz_$target" -max_total_time=$((deadline - SECONDS)) -timeout=10 \
            -print_final_stats=1 -artifact_prefix="$regressions/$target/" ${options[$target]:-} \
            "$work/corpus/$target" "$work/seeds/$target" >"$log" 2>&1 || status=$?
        cat "$log" >>"$work/logs/$target.log"
        ran=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' |
            tail -n 1 || true)
        if [ -z "$ran" ]; then
            ran=$(grep -o '^#[0-9]*' "$log" | tr -d '#' | tail -n 1 || true)
        fi
        executions=$((executions + ${ran:-0}))
        corpus=$(grep -o 'corp: [0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1 || echo "$corpus")
        after=$(findings_of "$target")
        local new
        new=$(comm -13 <(echo "$before") <(echo "$after") | grep -c . || true)
        if [ "$new" -gt 0 ]; then
            findings=$((findings + new))
            comm -13 <(echo "$before") <(echo "$after") | sed "s|^|fuzz: $target found |" >&2
            grep -m 1 -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|[a-z]+: a )' "$log" |
                sed "s|^|fuzz: $target:   |" >&2 || true
        elif [ "$status" -ne 0 ]; then
            echo "fuzz: fuzz_$target stopped with status $status and kept nothing; see $log" >&2
            tail -n 20 "$log" >&2
            echo "failed $executions $corpus $findings" >"$work/state/$target"
            return
        else
            break
        fi
    done
    echo "done $executions $corpus $findings" >"$work/state/$target"
}

# One progress line: where each target stands, from the last line of its current log.
progress() {
    local line="fuzz $1s:" target state round last
    for target in "${targets[@]}"; do
        read -r state round _ <"$work/state/$target" 2>/dev/null || state=waiting
        if [ "$state" = running ]; then
            last=$(grep -a -E '^#[0-9]+' "$work/logs/$target.$round.log" 2>/dev/null | tail -n 1 |
                sed -E 's/^#([0-9]+).*corp: ([0-9]+).*/\1 runs, corpus \2/' || true)
            line+=" $target ${last:-starting};"
        else
            line+=" $target $state;"
        fi
    done
    echo "${line%;}"
}

lay_out_seeds
echo "fuzz: ${#targets[@]} targets, $seconds s each, $jobs at a time; logs in $work/logs/"
start=$SECONDS
pending=("${targets[@]}")
running=0
while [ ${#pending[@]} -gt 0 ] || [ "$running" -gt 0 ]; do
    while [ ${#pending[@]} -gt 0 ] && [ "$running" -lt "$jobs" ]; do
        run_target "${pending[0]}" &
        pending=("${pending[@]:1}")
        running=$((running + 1))
    done
    sleep "$PULSE" &
    wait $! || true
    running=$(jobs -rp | wc -l)
    progress $((SECONDS - start))
done
wait

echo
printf '%-12s %12s %8s %9s\n' target executions corpus findings
failed=0
for target in "${targets[@]}"; do
    read -r state executions corpus findings <"$work/state/$target"
    printf '%-12s %12s %8s %9s\n' "$target" "$executions" "$corpus" "$findings"
    if [ "$state" != "done" ] || [ "$findings" -gt 0 ]; then
        failed=1
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "fuzz: findings are kept in $regressions/<target>/ (make test replays them)" >&2
    exit 1
fi
