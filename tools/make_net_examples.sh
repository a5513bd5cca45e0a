#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds examples/digits.kvo and examples/xor_net.kvo: untrained schemes from
# make_net_examples, trained with kelvo-cli train on the examples' data files.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
cmake --build "$BUILD" --target make_net_examples kelvo-cli >/dev/null
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
"$BUILD"/tools/make_net_examples digits "$T/digits.kvo"
"$BUILD"/src/app/kelvo-cli train "$T/digits.kvo" examples/digits.data.csv --epochs 60 --batch 10 --rate 0.25 \
  --test-rows 297 --seed 1 --init xavier --out examples/digits.kvo | tail -2
"$BUILD"/tools/make_net_examples xor "$T/xor.kvo"
"$BUILD"/src/app/kelvo-cli train "$T/xor.kvo" examples/xor_net.data.csv --epochs 3000 --batch 1 --rate 2 \
  --seed 1 --out examples/xor_net.kvo | tail -2
