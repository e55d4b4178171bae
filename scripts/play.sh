#!/usr/bin/env bash
# Runs the game: in a window when a display is there, headless otherwise.
set -euo pipefail
exe="$1"; shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "No display found: running the headless demo."
exec "$exe" --headless "$@"
