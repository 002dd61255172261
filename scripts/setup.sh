#!/usr/bin/env bash
# From a fresh Debian 12 machine: installs what is missing, builds Lexova,
# builds the default dictionary (once; later runs reuse it), installs the
# Python module for this user and annotates the sample text.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
cmake --build build --target dictionary
# The Python module and the dictionary it reads, into the user's site-packages
# (~/.local), so that `import lexova` works; `cmake --install build` puts
# everything else where a Linux user expects it.
cmake --install build --prefix "$HOME/.local" --component python
cmake --install build --prefix "$HOME/.local" --component dictionary

mkdir -p out
./build/lexova annotate --quiet --output-dir out samples/sample.txt
echo
echo "Annotated samples/sample.txt into out/c_sample.txt:"
head -n 12 out/c_sample.txt
echo "..."
