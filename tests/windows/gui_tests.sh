#!/usr/bin/env bash
# corvane.exe under Wine on the X display it is given (scripts/test-windows
# runs it inside xvfb-run): the window must appear with its caption, and a
# screenshot of it is saved; the screenshot must hold a drawn dialog, not a
# blank or a one-colour area. Then, when a source and the Linux corvane-cut
# are given, the source's waveform must show in the strip under the player,
# and a cut driven from the window (source on the command line, target
# through the save dialog, times and title typed, 开始分割 clicked) must write
# the bytes the Linux program writes for the same cut; and the list of
# stretches, filled from a cue sheet and joined from the window, must write
# the bytes the Linux program's --remove writes for the stretches between.
#
#   tests/windows/gui_tests.sh CORVANE_EXE SCREENSHOT_PNG [SOURCE_MP3 LINUX_CUT]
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

# The window's settings in a folder of this run's own, so that nothing an
# earlier run remembered (a folder, the mode) changes what it shows. They name
# the texts' own language: Wine under C.UTF-8 displays Windows in English,
# which the window would follow, and the dialog's caption waited for below
# and the Song faces mapped above are the Chinese texts'.
config=$(dirname "$shot")/config
rm -rf "$config" && mkdir -p "$config/corvane"
printf '[Window]\nLanguage=zh_CN\n' >"$config/corvane/corvane.conf"
XDG_CONFIG_HOME=$(winepath -w "$config")
export XDG_CONFIG_HOME
wine_desktop
wine "$exe" >"$log" 2>&1 &
pid=$!
trap 'wine_stop; wait $pid 2>/dev/null || true' EXIT

# Sets id to the window whose caption matches the awk pattern, waiting up to
# two minutes while the program (pid) runs; empty when none appeared.
wait_window() { # pattern
  id=""
  for _ in $(seq 600); do
    id=$(xwininfo -root -tree 2>/dev/null | awk "/$1/ { print \$1; exit }")
    [ -n "$id" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
  done
}

# The caption starts with the program's name and version ("CorvaneV1.0 ...").
wait_window '"CorvaneV[0-9]'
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
wine_stop
wait $pid 2>/dev/null || true

[ $# -ge 4 ] || exit 0
work=$(dirname "$shot")/window-cut
rm -rf "$work" && mkdir -p "$work"
cp "$3" "$work/source.mp3"
linux_cut=$(realpath "$4")
wine_desktop
(cd "$work" && wine "$exe" source.mp3 >>"$log" 2>&1) &
pid=$!
wait_window '"CorvaneV[0-9].*\('
[ -n "$id" ] || { echo "FAIL: the window did not appear for the cut" >&2; exit 1; }
sleep 3
# The source's waveform under the player, in the strip's own dark blue.
strip_shot=$(dirname "$shot")/corvane-wine-strip.png
xwd -silent -id "$id" | xwdtopnm 2>/dev/null | pnmtopng >"$strip_shot"
wave=$(pngtopnm "$strip_shot" | ppmhist -noheader | awk '$1 == 40 && $2 == 70 && $3 == 120 { print $5 }')
if [ "${wave:-0}" -lt 200 ]; then
  echo "FAIL: no waveform drawn under the player (${wave:-0} pixels of it): $strip_shot" >&2
  exit 1
fi
echo "test-windows: window: the strip draws the source's waveform ($wave pixels): $strip_shot"
eval "$(xdotool getwindowgeometry --shell "$id")"
# Points inside the controls, in the dialog's pixels as it lays itself out
# with the test prefix's font (see the screenshot).
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.5; }
type_into() {
  click "$1" "$2"
  xdotool key End BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 50 "$3"
}
dialog_open() { xwininfo -root -tree 2>/dev/null | grep -q '"另存为"'; }
# Gives the save dialog, once open, the full name $1 (it opens in whatever
# folder the window remembers) and waits for it to close.
save_as() {
  for _ in $(seq 100); do dialog_open && break; sleep 0.2; done
  dialog_open || { echo "FAIL: the save dialog did not open" >&2; exit 1; }
  sleep 1
  xdotool type --delay 50 "$(winepath -w "$1")"
  xdotool key Return
  for _ in $(seq 50); do dialog_open || break; sleep 0.2; done
  ! dialog_open || { echo "FAIL: the save dialog did not take the name $(basename "$1")" >&2; exit 1; }
}
# Sets written to the file in $work whose name begins with $1 (the dialog
# may add an extension), waiting up to 20 s for it; empty when none came.
# Written in place by renaming, it is whole once it is there.
wait_written() {
  written=""
  for _ in $(seq 100); do
    written=$(find "$work" -mindepth 1 -maxdepth 1 -type f -iname "$1*" -size +0 | head -n 1)
    [ -n "$written" ] && break
    sleep 0.2
  done
}
click 67 371                  # 浏览... of the target: the save dialog
save_as "$work/window-cut.mp3"
type_into 196 269 1           # start: 0 h 0 min 1 s
type_into 453 269 4           # end: 0 h 0 min 4 s
type_into 165 445 "Window Cut"
click 163 587                 # 开始分割 (16 units under the shaping row)
wait_written window-cut
sleep 1
xwd -silent -root | xwdtopnm 2>/dev/null | pnmtopng >"$(dirname "$shot")/window-cut.png"
[ -n "$written" ] || { echo "FAIL: the cut from the window wrote nothing" >&2; exit 1; }
"$linux_cut" --title "Window Cut" "$work/source.mp3" "$work/linux.mp3" 1 4
if ! cmp "$written" "$work/linux.mp3"; then
  echo "FAIL: the window's cut differs from the Linux corvane-cut's" >&2
  exit 1
fi
echo "test-windows: window: a cut driven from the window ($(basename "$written")) equals the Linux build's"
wine_stop
wait $pid 2>/dev/null || true

# The list of stretches: filled from a cue sheet given on the command line
# (which turns exact mode on and shows the list beside the steps), then
# joined through 把这些段接成一个文件, which asks for the target as there is
# none yet. Both run on the window's worker, with the progress on the
# taskbar's button where Windows has one. Track 2's INDEX 00 ends track 1's
# stretch, so the list is 1 s to 4 s and 6 s to the end, and joined it is
# the source without 0-1 s and 4-6 s.
printf 'FILE "source.mp3" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:01:00\n  TRACK 02 AUDIO\n    INDEX 00 00:04:00\n    INDEX 01 00:06:00\n' >"$work/list.cue"
wine_desktop
(cd "$work" && wine "$exe" source.mp3 list.cue >>"$log" 2>&1) &
pid=$!
wait_window '"CorvaneV[0-9].*\('
[ -n "$id" ] || { echo "FAIL: the window did not appear for the list" >&2; exit 1; }
# The list's panel widens the window beyond the first screenshot's width
# (and moves it left as far as the screen needs).
for _ in $(seq 100); do
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" -gt "$width" ] && break
  sleep 0.2
done
sleep 2  # let it finish growing and painting
eval "$(xdotool getwindowgeometry --shell "$id")"
list_shot=$(dirname "$shot")/corvane-wine-list.png
xwd -silent -id "$id" | xwdtopnm 2>/dev/null | pnmtopng >"$list_shot"
[ "$WIDTH" -gt "$width" ] || { echo "FAIL: no list beside the steps: $list_shot" >&2; exit 1; }
echo "test-windows: window: the cue sheet fills the list beside the steps (${WIDTH}x${HEIGHT}): $list_shot"
click 839 452                 # 把这些段接成一个文件, in the list's panel
save_as "$work/joined.mp3"
wait_written joined
sleep 1
xwd -silent -root | xwdtopnm 2>/dev/null | pnmtopng >"$(dirname "$shot")/window-join.png"
[ -n "$written" ] || { echo "FAIL: joining the list from the window wrote nothing" >&2; exit 1; }
"$linux_cut" --remove 0-1,4-6 "$work/source.mp3" "$work/linux-joined.mp3"
if ! cmp "$written" "$work/linux-joined.mp3"; then
  echo "FAIL: the list joined in the window differs from the Linux corvane-cut --remove's" >&2
  exit 1
fi
echo "test-windows: window: the list joined from the window ($(basename "$written")) equals the Linux build's corvane-cut --remove 0-1,4-6"
