#!/usr/bin/env bash
# Installs the Debian packages the program needs and defines build_in. Sourced by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libsqlite3-dev
          libbenchmark-dev fonts-liberation2 poppler-utils clang-format)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# build_in FOLDER WERROR [TARGET...]: configures FOLDER (warnings as errors ON or OFF) and builds the
# targets, or everything. Each script keeps its own folder, so neither undoes the other's configuration.
build_in() {
  local folder="$1" werror="$2"
  shift 2
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEVA_WERROR="$werror" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$folder" --parallel --target "$@"
  else
    cmake --build "$folder" --parallel
  fi
}
