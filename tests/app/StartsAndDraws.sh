#!/usr/bin/env bash
# The editor started on a level under a real X server shows the level's sectors in the map at
# once, without the window being touched: the sector lines are drawn in a colour of their own
# and the screen is read until that colour shows. Runs inside xvfb-run, which gives it the X
# server. Arguments: the editor program, the screen probe, the level file, a work folder.
set -euo pipefail
mox=$1
probe=$2
level=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
export QT_QPA_PLATFORM=xcb
export MOX_CONFIG_DIR="$work/config"
# The sector lines' colour setting (red in the low byte): #12E456.
printf 'clMapGeo=integer:%d\r\n' $((0x56E412)) > "$work/config/Mox.conf"
cp "$level" "$work/level.jkl"

"$mox" "$work/level.jkl" > "$work/mox.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

status=0
"$probe" 12E456 200 30 "$work/screen.png" || status=$?
# The operations the program does not have yet, as it listed them at start-up.
grep -h "operations not part of this program yet" "$work/mox.log" || true
if ! kill -0 "$pid" 2>/dev/null; then
  echo "The editor ended before the screen was read:"
  cat "$work/mox.log"
  status=1
fi
exit "$status"
