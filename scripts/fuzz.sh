#!/usr/bin/env bash
# Fuzzes the image decoders for a bounded time with libFuzzer under ASan+UBSan (clang needed).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found, skipping the fuzz run"
    exit 0
fi
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKOVL_BUILD_TESTS=OFF -DKOVL_BUILD_BENCH=OFF -DKOVL_BUILD_GUI=OFF -DKOVL_LIBFUZZER=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_image
work=build-fuzz/corpus
mkdir -p "$work"
cp -n fuzz/corpus/fuzz_image/* "$work"/ 2>/dev/null || true
# Whole generated recordings reach the rings, the log and the combination.
if [ -x build/bin/kovl-cli ]; then
    build/bin/kovl-cli sample --seed 1 -o "$work/sample1.bbu"
    build/bin/kovl-cli sample --seed 2 -o "$work/sample2.bbu"
fi
build-fuzz/bin/fuzz_image -max_total_time="$seconds" -max_len=800000 -rss_limit_mb=4096 \
    -print_final_stats=1 "$work" fuzz/corpus/fuzz_image
