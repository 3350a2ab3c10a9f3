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
