#!/usr/bin/env bash
# Installs what is missing, builds both programs (the window and orvelan-table) and starts the
# window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target orvelan orvelan-table
exec build/src/app/orvelan
