#!/usr/bin/env bash
# corvane-cut.exe under Wine against the Linux build of the same sources: a
# table of cuts and failures, each run by both programs on identical copies of
# the same files, must give the same exit status (the one the table expects),
# the same stdout and stderr (line ends aside), the same files left behind,
# and every written file equal byte for byte. Then the cases that no table
# row can hold: a target that is the source, an old target that a failed cut
# must leave alone, a Chinese tag checked byte for byte, the GBK codec's
# whole table, and stretches decoded and measured by the decoding library.
#
#   tests/windows/cli_tests.sh LINUX_CUT WINDOWS_CUT WORK_DIR
set -euo pipefail
CORVANE_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
linux_cut=$(realpath "$1")
windows_cut=$(realpath "$2")
work=$(realpath -m "$3")
. "$CORVANE_ROOT/tests/windows/wine_env.sh"
# No display: the command-line program needs none.
unset DISPLAY WAYLAND_DISPLAY
wine_prepare

rm -rf "$work"
mkdir -p "$work/fixtures"
failures=0
checks=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { checks=$((checks + 1)); }

# Sources, made by lame from fixed noise, so that each frame holds real data.
fx=$work/fixtures
pcm() {  # pcm SECONDS RATE CHANNELS: deterministic 16-bit noise
  local bytes=$(($1 * $2 * $3 * 2))
  # openssl dies of SIGPIPE when head has enough.
  { openssl enc -aes-128-ctr -K 00112233445566778899aabbccddeeff -iv 0 -nosalt </dev/zero 2>/dev/null || true; } |
    head -c "$bytes"
}
lame_raw() {  # lame_raw RATE_KHZ CHANNELS_MODE OUT ARGS...: raw PCM on stdin
  local rate=$1 mode=$2 out=$3
  shift 3
  lame --quiet -r -s "$rate" --bitwidth 16 --signed --little-endian -m "$mode" "$@" - "$out" 2>/dev/null
}
pcm 12 44100 2 | lame_raw 44.1 j "$fx/stereo44.mp3" -b 128
pcm 6 48000 1 | lame_raw 48 m "$fx/mono48.mp3" -b 192
pcm 6 22050 2 | lame_raw 22.05 j "$fx/mpeg2.mp3" -b 64
pcm 8 44100 2 | lame_raw 44.1 j "$fx/vbr.mp3" -V 4
pcm 8 44100 2 | lame_raw 44.1 j "$fx/tagged.mp3" -b 160 --add-id3v2 --tt "Song" --ta "Singer" \
  --tl "Record" --ty 2021 --tg Pop --tn 7
cp "$fx/stereo44.mp3" "$fx/歌曲 一.mp3"
head -c 20000 /dev/zero >"$fx/zeros.bin"

# Runs one program in a fresh copy of the fixtures: run_in SIDE DIR ARGS...
# writes DIR/.status, DIR/.out and DIR/.err (CR removed: Windows' text mode
# ends lines with CR LF).
run_in() {
  local side=$1 dir=$2
  shift 2
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -a "$fx/." "$dir/"
  local status=0
  if [ "$side" = linux ]; then
    (cd "$dir" && "$linux_cut" "$@" >"$dir/../.out.raw" 2>"$dir/../.err.raw") || status=$?
  else
    (cd "$dir" && wine "$windows_cut" "$@" >"$dir/../.out.raw" 2>"$dir/../.err.raw") || status=$?
  fi
  tr -d '\r' <"$dir/../.out.raw" >"$dir/../.$side.out"
  tr -d '\r' <"$dir/../.err.raw" >"$dir/../.$side.err"
  echo "$status" >"$dir/../.$side.status"
}

# Both programs on the same arguments; the outcomes must agree.
compare_case() {  # compare_case NAME EXPECTED_STATUS ARGS...
  local name=$1 expected=$2
  shift 2
  local base=$work/cases/$name
  local expected_status=${expected%\*}
  mkdir -p "$base"
  run_in linux "$base/linux" "$@"
  run_in windows "$base/windows" "$@"
  local ls_status ws_status
  ls_status=$(cat "$base/.linux.status")
  ws_status=$(cat "$base/.windows.status")
  [ "$ls_status" = "$expected_status" ] || fail "$name: Linux exit $ls_status, expected $expected_status"
  [ "$ws_status" = "$expected_status" ] ||
    fail "$name: Windows exit $ws_status, expected $expected_status ($(head -n 1 "$base/.windows.err"))"
  cmp -s "$base/.linux.out" "$base/.windows.out" ||
    fail "$name: stdout differs: $(diff "$base/.linux.out" "$base/.windows.out" | head -n 4 | tr '\n' ' ')"
  # "1*": the message ends in the system's own reason, which the C runtimes
  # word differently (EISDIR on Linux is EACCES on Windows).
  local linux_err windows_err
  linux_err=$(cat "$base/.linux.err")
  windows_err=$(cat "$base/.windows.err")
  if [ "$expected" = "1*" ]; then
    linux_err=${linux_err%: *}
    windows_err=${windows_err%: *}
  fi
  [ "$linux_err" = "$windows_err" ] || fail "$name: stderr differs: [$linux_err] vs [$windows_err]"
  if [ "$expected_status" != 0 ] && [ "$(wc -l <"$base/.windows.err")" != 1 ]; then
    fail "$name: a failure should print one line on stderr"
  fi
  # The same files afterwards (no temporary left behind), each one equal.
  local files
  files=$(cd "$base/linux" && find . -type f | LC_ALL=C sort)
  [ "$files" = "$(cd "$base/windows" && find . -type f | LC_ALL=C sort)" ] ||
    fail "$name: different files left: $(diff <(cd "$base/linux" && find . -type f | sort) <(cd "$base/windows" && find . -type f | sort) | tr '\n' ' ')"
  while IFS= read -r f; do
    [ -e "$base/windows/$f" ] || continue
    cmp -s "$base/linux/$f" "$base/windows/$f" || fail "$name: $f differs from the Linux build's"
  done <<<"$files"
  pass
}

# The table: name | exit status | arguments (| between them). Each row runs in
# fresh copies of the fixtures.
while IFS='|' read -r name status args; do
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  IFS='|' read -r -a argv <<<"$args"
  compare_case "$name" "$status" "${argv[@]}"
done <<'TABLE'
# cuts by the fixed rate of frames
seconds|0|stereo44.mp3|out.mp3|2|9
minutes-seconds|0|stereo44.mp3|out.mp3|0:01|0:05
hours|0|mono48.mp3|out.mp3|0:00:01|0:00:04
mpeg2|0|mpeg2.mp3|out.mp3|1|3
vbr|0|vbr.mp3|out.mp3|1|4
id3v2-source|0|tagged.mp3|out.mp3|1|5
from-start|0|stereo44.mp3|out.mp3|0|2
no-tag|0|--no-tag|stereo44.mp3|out.mp3|1|3
chinese-tags|0|--title|铃声|--artist|张三|--album|专辑|--comment|好听的歌|stereo44.mp3|out.mp3|1|3
chinese-tags-from-start|0|--title|铃声|--artist|张三|stereo44.mp3|out.mp3|0|3
equals-form|0|--title=铃声|--comment=注释|stereo44.mp3|out.mp3|1|3
long-chinese-title|0|--title|一二三四五六七八九十一二三四五六七八|stereo44.mp3|out.mp3|1|3
symbols|0|--title|价格 €5 · 测试—「完」|--artist|Ünïcödé ÀÉ|stereo44.mp3|out.mp3|1|3
no-gbk|0|--title|Emoji 😀 ♫ ß ü ä|stereo44.mp3|out.mp3|1|3
chinese-names|0|--title|铃声|歌曲 一.mp3|铃声 二.mp3|1|3
dash-dash|0|--|stereo44.mp3|-out.mp3|1|2
# the exact engine
exact|0|--exact|stereo44.mp3|out.mp3|1.25|3.5
exact-verbose|0|--exact|-v|mono48.mp3|out.mp3|0:01.100|0:02.900
exact-tagged|0|--exact|--title|铃声|--artist|张三|tagged.mp3|out.mp3|1|4
exact-chinese-names|0|--exact|歌曲 一.mp3|铃声.mp3|2|5
exact-past-end|0|--exact|mpeg2.mp3|out.mp3|2|99
# joins and removals: libmp3lame's seam frames as on Linux, byte for byte
remove|0|--remove|0.5-1.25,2-2.5|stereo44.mp3|out.mp3
join-chinese-names|0|--join|--title|合并|歌曲 一.mp3|stereo44.mp3|铃声.mp3
join-frame-seams|0|--join|--frame-seams|-v|stereo44.mp3|stereo44.mp3|out.mp3
join-other-rate|1|--join|stereo44.mp3|mono48.mp3|out.mp3
remove-overlapping|2|--remove|1-3,2-4|stereo44.mp3|out.mp3
# failures
end-before-start|2|stereo44.mp3|out.mp3|5|2
bad-minutes|2|stereo44.mp3|out.mp3|1:60|2:00
fraction-without-exact|2|stereo44.mp3|out.mp3|1.5|2
unknown-option|2|--bogus|stereo44.mp3|out.mp3|1|2
missing-operand|2|stereo44.mp3|out.mp3|1
no-source|1|nosuch.mp3|out.mp3|1|2
chinese-no-source|1|不存在.mp3|out.mp3|1|2
not-mp3|1|zeros.bin|out.mp3|1|2
start-past-end|1|mono48.mp3|out.mp3|100|200
folder-target|1*|stereo44.mp3|.|1|2
# reports
info|0|--info|stereo44.mp3
info-vbr|0|--info|vbr.mp3
info-tagged|0|--info|tagged.mp3
info-chinese-name|0|--info|歌曲 一.mp3
info-not-mp3|1|--info|zeros.bin
version|0|--version
help|0|--help
TABLE

# --info on a cut holding Chinese texts: the report decodes the GBK tag.
compare_case info-chinese-tag 0 --info "$work/cases/chinese-tags-from-start/linux/out.mp3"

# The Chinese title arrived as itself, not as "??": the tag's title slot holds
# 铃声 in GBK (C1E5 C9F9), zero-padded, and the artist 张三 (D5C5 C8FD).
tag=$(tail -c 128 "$work/cases/chinese-tags/windows/out.mp3" | od -An -tx1 -v | tr -d ' \n')
[ "${tag:0:6}" = 544147 ] && [ "${tag:6:8}" = c1e5c9f9 ] && [ "${tag:14:52}" = "$(printf '0%.0s' {1..52})" ] &&
  [ "${tag:66:8}" = d5c5c8fd ] && pass || fail "chinese-tags: the Windows tag is not TAG+铃声+张三 in GBK: $tag"
[ -s "$work/cases/chinese-names/windows/铃声 二.mp3" ] && pass ||
  fail "chinese-names: no file named 铃声 二.mp3 was written"

# On a console (Wine makes one for a terminal; script gives it a terminal) the
# report is written wide, so the Chinese file name shows as itself, and so
# does a failure's message on stderr.
console=$(cd "$fx" && script -qec "wine '$windows_cut' --info '歌曲 一.mp3'; wine '$windows_cut' 缺少.mp3 x.mp3 1 2" /dev/null || true)
grep -q 'source: *歌曲 一\.mp3' <<<"$console" && pass ||
  fail "console: the report does not show 歌曲 一.mp3: $(head -c 300 <<<"$console")"
grep -q 'cannot be opened: 缺少\.mp3' <<<"$console" && pass ||
  fail "console: the failure does not show 缺少.mp3: $(tail -c 300 <<<"$console")"

# A target that is the source, in any spelling or by a hard link, is refused
# and the source stays as it was. Windows file names ignore case.
same_source() {  # same_source NAME TARGET [windows-only]
  local name=$1 target=$2 only=${3:-}
  local dir=$work/same/$name
  local before
  before=$(sha1sum <"$fx/stereo44.mp3")
  for side in linux windows; do
    [ -n "$only" ] && [ "$side" != "$only" ] && continue
    run_in $side "$dir/$side" stereo44.mp3 "$target" 1 3
    [ "$(cat "$dir/.$side.status")" = 1 ] || fail "same-file $name ($side): exit $(cat "$dir/.$side.status"), expected 1"
    grep -q "is the source" "$dir/.$side.err" || grep -qi "same" "$dir/.$side.err" ||
      fail "same-file $name ($side): message '$(cat "$dir/.$side.err")'"
    [ "$(sha1sum <"$dir/$side/stereo44.mp3")" = "$before" ] || fail "same-file $name ($side): the source changed"
  done
  pass
}
same_source plain stereo44.mp3
same_source dot-slash ./stereo44.mp3
same_source parent ../windows/stereo44.mp3 windows
same_source upper-case STEREO44.MP3 windows
# A hard link is one file under two names: only the file index tells.
for side in linux windows; do
  dir=$work/same/hard-link
  rm -rf "$dir/$side" && mkdir -p "$dir/$side" && cp "$fx/stereo44.mp3" "$dir/$side/"
  ln "$dir/$side/stereo44.mp3" "$dir/$side/link.mp3"
  status=0
  if [ $side = linux ]; then
    (cd "$dir/$side" && "$linux_cut" stereo44.mp3 link.mp3 1 3 2>/dev/null) || status=$?
  else
    (cd "$dir/$side" && wine "$windows_cut" stereo44.mp3 link.mp3 1 3 2>/dev/null) || status=$?
  fi
  [ $status = 1 ] && cmp -s "$fx/stereo44.mp3" "$dir/$side/link.mp3" && pass ||
    fail "same-file hard-link ($side): exit $status, or the file changed"
done

# A failed cut leaves an existing target as it was and no temporary file;
# a successful one replaces it (MoveFileEx over an existing file).
old_target() {  # old_target NAME EXPECTED_STATUS SOURCE START END
  local name=$1 expected=$2 source=$3 start=$4 end=$5
  local dir=$work/old-target/$name
  for side in linux windows; do
    rm -rf "$dir/$side" && mkdir -p "$dir/$side" && cp -a "$fx/." "$dir/$side/"
    printf 'the old target, which must survive a failed cut\n' >"$dir/$side/目标.mp3"
    local status=0
    if [ $side = linux ]; then
      (cd "$dir/$side" && "$linux_cut" "$source" 目标.mp3 "$start" "$end" 2>/dev/null) || status=$?
    else
      (cd "$dir/$side" && wine "$windows_cut" "$source" 目标.mp3 "$start" "$end" 2>/dev/null) || status=$?
    fi
    [ $status = "$expected" ] || fail "old-target $name ($side): exit $status, expected $expected"
    if [ "$expected" != 0 ]; then
      grep -q 'must survive' "$dir/$side/目标.mp3" || fail "old-target $name ($side): the old target was changed"
    fi
    [ -z "$(find "$dir/$side" -name '.corvane-*')" ] || fail "old-target $name ($side): a temporary file was left"
  done
  if [ "$expected" = 0 ]; then
    cmp -s "$dir/linux/目标.mp3" "$dir/windows/目标.mp3" || fail "old-target $name: the replaced targets differ"
  fi
  pass
}
old_target not-mp3 1 zeros.bin 1 2
old_target start-past-end 1 mono48.mp3 100 200
old_target missing-source 1 nosuch.mp3 1 2
old_target replaced 0 stereo44.mp3 1 3

# The codec on its own: every GBK pair and every BMP character.
if [ -n "${GBK_TABLE_LINUX:-}" ] && [ -n "${GBK_TABLE_WINDOWS:-}" ]; then
  "$GBK_TABLE_LINUX" >"$work/gbk-linux.txt"
  wine "$GBK_TABLE_WINDOWS" | tr -d '\r' >"$work/gbk-windows.txt"
  lines=$(wc -l <"$work/gbk-linux.txt")
  if [ "$lines" -gt 89000 ] && cmp -s "$work/gbk-linux.txt" "$work/gbk-windows.txt"; then
    pass
  else
    fail "GBK table: $lines lines; differences: $(diff "$work/gbk-linux.txt" "$work/gbk-windows.txt" | head -n 6 | tr '\n' ' ')"
  fi
fi

# The decoding library on its own: stretches of the fixtures, one behind a
# Chinese file name, one missing, decoded and measured alike by both builds.
if [ -n "${STRETCH_MEASURE_LINUX:-}" ] && [ -n "${STRETCH_MEASURE_WINDOWS:-}" ]; then
  stretches=(stereo44.mp3 0 -1 mono48.mp3 12345 100000 mpeg2.mp3 1000 -1 vbr.mp3 44100 88200
             "歌曲 一.mp3" 5000 20000 nosuch.mp3 0 1)
  (cd "$fx" && "$STRETCH_MEASURE_LINUX" "${stretches[@]}") >"$work/measure-linux.txt"
  (cd "$fx" && wine "$STRETCH_MEASURE_WINDOWS" "${stretches[@]}") | tr -d '\r' >"$work/measure-windows.txt"
  measured=$(grep -c "LUFS" "$work/measure-linux.txt" || true)
  if [ "$measured" -eq 5 ] && cmp -s "$work/measure-linux.txt" "$work/measure-windows.txt"; then
    pass
  else
    fail "stretch measures: $measured of 5 measured; differences: $(diff "$work/measure-linux.txt" "$work/measure-windows.txt" | head -n 6 | tr '\n' ' ')"
  fi
fi

wine_stop
if [ $failures -gt 0 ]; then
  echo "test-windows: $failures failure(s), $checks check(s) passed" >&2
  exit 1
fi
echo "test-windows: command line: all $checks checks passed (outputs equal the Linux build's)"
