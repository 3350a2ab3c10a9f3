# Sourced by the Windows tests: a private Wine prefix under build-windows/,
# quiet, without Mono/Gecko prompts, made once (wineboot takes a while on its
# first start). The caller sets CORVANE_ROOT.
export WINEPREFIX="${WINEPREFIX:-$CORVANE_ROOT/build-windows/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# UTF-8 command lines reach the program as the right UTF-16 only under a
# UTF-8 locale; C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8

wine_prepare() {
  if [ ! -e "$WINEPREFIX/.corvane-ready" ]; then
    echo "test-windows: creating the Wine prefix $WINEPREFIX (first start takes a minute)"
    mkdir -p "$WINEPREFIX"
    wineboot --init >"$WINEPREFIX.boot.log" 2>&1 || { cat "$WINEPREFIX.boot.log" >&2; return 1; }
    wineserver --wait
    touch "$WINEPREFIX/.corvane-ready"
  fi
}

# Stops this prefix's wineserver (and so every program still running in it).
wine_stop() {
  wineserver --kill 2>/dev/null || true
}

# Starts this prefix's desktop unless it is up, and waits for its windows on
# the X display. A program that starts first in a cold prefix starts the
# desktop itself ("explorer.exe /desktop", as here), and when that is not up
# in time it can make no window: corvane.exe then ends at once (wxWidgets:
# "Failed to create dialog"), as seen now and then on a loaded machine and
# every time with explorer.exe disabled.
wine_desktop() {
  local _
  wine_desktop_shown && return 0
  wine explorer.exe /desktop >/dev/null 2>&1 &
  for _ in $(seq 300); do
    wine_desktop_shown && return 0
    sleep 0.2
  done
  echo "test-windows: the Wine desktop (explorer.exe) did not come up" >&2
  return 1
}
wine_desktop_shown() { xwininfo -root -tree 2>/dev/null | grep -q '("explorer.exe"'; }
