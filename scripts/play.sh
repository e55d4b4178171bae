#!/usr/bin/env bash
# Runs the game: in a window (from the boot screen) when a display is there,
# headless otherwise.
set -euo pipefail
exe="$1"; shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "No display found: running the headless demo."
if [ "$#" -eq 0 ]; then
  # The whole game without a window: boot screen, menu, a race and back.
  exec "$exe" --headless --from-boot --autopilot
fi
exec "$exe" --headless "$@"
