#!/usr/bin/env bash
# Installs the Debian packages Lexova builds and tests with. Needs root (or sudo).
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
          qt6-base-dev parallel python3 python3-dev pybind11-dev xauth xvfb time xz-utils)

# Node.js and npm run only the peer annotator of the benchmark script. The machine
# may already carry a Node.js build that bundles npm and conflicts with Debian's
# npm package, so npm is asked for only when no npm command exists.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
