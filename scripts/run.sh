#!/usr/bin/env bash
# Installs what is needed, builds the program alone (in build/) and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
build_in build OFF zeva
exec ./build/zeva "$@"
