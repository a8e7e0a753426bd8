#!/usr/bin/env bash
# Installs what is missing, builds Tesselo and starts it.
set -euo pipefail
cd "$(dirname "$0")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'EOF'
run.sh: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set). Tesselo is a desktop
program: start it from a desktop session. On a machine without one, ./test.sh builds and tests
everything, and build/bin/tesselo-experiment runs experiments from the command line.
EOF
  exit 1
fi

./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target tesselo
exec ./build/bin/tesselo "$@"
