#!/usr/bin/env bash
# Fuzzes every target under ASan+UBSan with libFuzzer (clang needed) for a share of SECONDS
# (default 60) and fails on the first crash, leak or broken check. Prints the runs of each
# target and the total. Work corpora stay in build-fuzz/corpus/<target> between runs (but for
# the whole image, see below).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found, skipping the fuzz run"
    exit 0
fi

# Target, share of the time, longest input. The page codecs have the most to cover; the whole
# image is the slowest per run; its inputs may be a whole image followed by edits. The
# simulated device takes sequences of read events, closes, clock steps and ticks. The client
# runs read four bytes of faults a request, a couple of hundred requests deep.
targets=(
    "fuzz_pages 2 529"
    "fuzz_frames 1 600"
    "fuzz_ini 1 512"
    "fuzz_combination 1 1024"
    "fuzz_operation_log 1 320"
    "fuzz_arguments 1 256"
    "fuzz_image 2 394400"
    "fuzz_simulator 2 8192"
    "fuzz_serial_read 1 800"
    "fuzz_wifi_read 1 800"
    "fuzz_block_write 1 64"
)

build=build-fuzz
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKOVL_BUILD_TESTS=OFF -DKOVL_BUILD_BENCH=OFF -DKOVL_BUILD_GUI=OFF -DKOVL_LIBFUZZER=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
names=()
shares=0
for entry in "${targets[@]}"; do
    read -r name share _ <<<"$entry"
    names+=("$name")
    shares=$((shares + share))
done
# The generator of the seeds: the ordinary build's when there is one (test.sh has just made it).
cli=build/bin/kovl-cli
if [ ! -x "$cli" ]; then
    names+=(kovl-cli)
    cli="$build/bin/kovl-cli"
fi
cmake --build "$build" --parallel "$jobs" --target "${names[@]}" >/dev/null

mkdir -p "$build/logs" "$build/artifacts" "$build/seeds/fuzz_image"
# The whole-image target also starts from full generated recordings. It runs a few dozen
# inputs a second, so it starts afresh each time: a grown corpus would take its whole share
# just to be read back.
for seed in 1 2; do
    full="$build/seeds/fuzz_image/sample_full_$seed.bbu"
    [ -f "$full" ] || "$cli" sample --full --seed "$seed" -o "$full" >/dev/null
done
rm -rf "$build/corpus/fuzz_image"

total=0
printf '%-20s %8s %12s %10s %10s\n' target seconds runs runs/s counters
for entry in "${targets[@]}"; do
    read -r name share max_len <<<"$entry"
    time=$((seconds * share / shares))
    [ "$time" -lt 1 ] && time=1
    work="$build/corpus/$name"
    log="$build/logs/$name.log"
    mkdir -p "$work"
    seeds=("fuzz/corpus/$name")
    [ -d "$build/seeds/$name" ] && seeds+=("$build/seeds/$name")
    if ! "$build/bin/$name" -max_total_time="$time" -max_len="$max_len" -rss_limit_mb=2048 \
        -timeout=30 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
        "$work" "${seeds[@]}" >"$log" 2>&1; then
        echo "fuzz: $name failed; the input is in $build/artifacts, the log in $log:"
        tail -n 60 "$log"
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    # Coverage counters of everything the target links, every layer instrumented.
    counters=$(sed -n 's/^INFO: Loaded 1 modules *(\([0-9]*\) inline 8-bit counters.*/\1/p' "$log")
    total=$((total + runs))
    printf '%-20s %8s %12s %10s %10s\n' "$name" "$time" "$runs" "$rate" "$counters"
done
printf '%-20s %8s %12s\n' total "$seconds" "$total"
