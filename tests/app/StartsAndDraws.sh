#!/usr/bin/env bash
# The editor started on a level under a real X server shows the level's sectors in the map at
# once, without the window being touched: the sector lines are drawn in a colour of their own
# and the screen is read until that colour shows. It also reports at start-up the operations no
# part of the program installs; there must be none.
# Runs inside xvfb-run, which gives it the X server. Arguments: the editor program, the screen
# tool, the level file, a work folder.
set -euo pipefail
mox=$1
tool=$2
level=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
export QT_QPA_PLATFORM=xcb
export MOX_CONFIG_DIR="$work/config"
# The automation service file the editor writes at its start goes to the work folder.
export XDG_DATA_HOME="$work/data"
# The sector lines' colour setting (red in the low byte): #12E456.
printf 'clMapGeo=integer:%d\r\n' $((0x56E412)) > "$work/config/Mox.conf"
cp "$level" "$work/level.jkl"

"$mox" "$work/level.jkl" > "$work/mox.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# The screen is read every quarter second for up to 30 seconds, until 200 pixels show the colour.
status=1
count=0
for _ in $(seq 120); do
  out=$("$tool" root --color 12E456 --save "$work/screen.png")
  count=$(sed -n 's/.*"12E456": {"count": \([0-9]*\).*/\1/p' <<< "$out")
  if [ "${count:-0}" -ge 200 ]; then
    status=0
    break
  fi
  sleep 0.25
done
echo "$count pixels of #12E456 on the screen (at least 200 wanted)"

missing=$(grep -h "operations not part of this program yet" "$work/mox.log" || true)
echo "${missing:-Mox: no operation missing}"
# Every window's operations are installed: none may be missing.
for name in $(sed 's/.*yet: //; s/,//g' <<< "$missing"); do
  echo "No operation may be missing, not $name."
  status=1
done
if ! kill -0 "$pid" 2>/dev/null; then
  echo "The editor ended before the screen was read:"
  cat "$work/mox.log"
  status=1
fi
exit "$status"
