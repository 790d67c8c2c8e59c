#!/usr/bin/env bash
# Installs what is needed, builds everything with warnings as errors (in build-tests/) and runs every
# test (windows headless).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
build_in build-tests ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-tests --output-on-failure --parallel "$(nproc)"
