#!/usr/bin/env bash
# corvane.exe under Wine on the X display it is given (scripts/test-windows
# runs it inside xvfb-run): the window must appear with its caption, and a
# screenshot of it is saved; the screenshot must hold a drawn dialog, not a
# blank or a one-colour area.
#
#   tests/windows/gui_tests.sh CORVANE_EXE SCREENSHOT_PNG
set -euo pipefail
CORVANE_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
exe=$(realpath "$1")
shot=$(realpath -m "$2")
. "$CORVANE_ROOT/tests/windows/wine_env.sh"
[ -n "${DISPLAY:-}" ] || { echo "gui_tests: no X display (run inside xvfb-run)" >&2; exit 1; }
wine_prepare

# The dialog asks for a Song face (SimSun, 宋体 and their N- forms) as on
# Windows; this test prefix maps them to the Debian font that holds the same
# characters. Nothing of this reaches the program or a real Windows.
fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for face in SimSun NSimSun 宋体 新宋体; do
  wine reg add "$fonts" /v "$face" /t REG_SZ /d "AR PL UMing CN" /f >/dev/null
done

log=$(dirname "$shot")/corvane-wine.log
mkdir -p "$(dirname "$shot")"
wine "$exe" >"$log" 2>&1 &
pid=$!
trap 'wine_stop; wait $pid 2>/dev/null || true' EXIT

# The caption starts with the program's name and version ("CorvaneV1.0 ...").
id=""
for _ in $(seq 600); do
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"CorvaneV[0-9]/ { print $1; exit }')
  [ -n "$id" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.2
done
if [ -z "$id" ]; then
  echo "FAIL: the window of corvane.exe did not appear; its output:" >&2
  cat "$log" >&2
  exit 1
fi
sleep 3  # let it finish painting
xwininfo -id "$id" | sed -n 's/^xwininfo: //p; s/^ *\(Width\|Height\): /  \1: /p'
xwd -silent -id "$id" | xwdtopnm 2>/dev/null | pnmtopng >"$shot"

# A drawn dialog has text, frames and buttons: many colours (anti-aliased
# glyphs) over a sizeable area.
pnm=${shot%.png}.pnm
pngtopnm "$shot" >"$pnm"
size=$(pnmfile "$pnm" | sed -nE 's/.* ([0-9]+) by ([0-9]+) .*/\1 \2/p')
colours=$(ppmhist -noheader "$pnm" | wc -l)
rm -f "$pnm"
read -r width height <<<"$size"
if [ "$width" -lt 300 ] || [ "$height" -lt 200 ] || [ "$colours" -lt 16 ]; then
  echo "FAIL: the screenshot is ${width}x${height} with $colours colours: no dialog drawn" >&2
  exit 1
fi
kill -0 $pid 2>/dev/null || { echo "FAIL: corvane.exe ended on its own" >&2; exit 1; }
echo "test-windows: window: corvane.exe shows its dialog (${width}x${height}, $colours colours): $shot"
