#!/usr/bin/env bash
# Installs what is needed, builds and runs every test (windows headless).
set -euo pipefail
# The tests build with warnings as errors.
export ZEVA_WERROR=ON
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
