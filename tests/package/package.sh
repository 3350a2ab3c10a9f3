#!/usr/bin/env bash
# package.sh STEP WORK BUILD [ARGS]: the Debian package as CPack makes it from
# the build folder BUILD, built once into WORK and then checked.
#   build                          cpack -G DEB into WORK
#   contents VERSION DOMAIN        control fields, files, and the packed cutter runs
#   lintian ACCEPTED...            no lintian error, no warning but those accepted
#   clean                          remove WORK
set -euo pipefail
step=$1 work=$2 build=$3
shift 3

the_deb() {
  local debs=("$work"/*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "expected one package in $work, found: ${debs[*]}" >&2
    exit 1
  fi
  echo "${debs[0]}"
}

fail=0
check() {  # check WHAT ACTUAL EXPECTED-REGEX
  if [[ $2 =~ $3 ]]; then echo "ok   $1: $2"; else echo "FAIL $1: '$2' does not match $3" >&2; fail=1; fi
}

case $step in
build)
  rm -rf "$work" && mkdir -p "$work"
  (cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
  the_deb
  ;;
contents)
  version=$1 domain=$2
  deb=$(the_deb)
  field() { dpkg-deb -f "$deb" "$1"; }
  arch=$(dpkg --print-architecture)
  check "file name" "$(basename "$deb")" "^corvane_${version//./\\.}_${arch}\.deb$"
  check Package "$(field Package)" '^corvane$'
  check Version "$(field Version)" "^${version//./\\.}$"
  check Architecture "$(field Architecture)" "^${arch}$"
  check Section "$(field Section)" '^sound$'
  check Maintainer "$(field Maintainer)" "^[^<>]+ <[^@<>]+@${domain//./\\.}>$"
  check Homepage "$(field Homepage)" "^https://${domain//./\\.}/$"
  check Recommends "$(field Recommends)" '^fonts-arphic-uming$'
  # The player's decoder, and libraries that only dpkg-shlibdeps can have found.
  depends=$(field Depends)
  for wanted in gstreamer1.0-plugins-good 'libwxgtk3\.2-[0-9]+ \(>=' 'libc6 \(>=' 'libstdc\+\+6 \(>='; do
    check "Depends has $wanted" "$depends" "(^|, )${wanted}"
  done
  # A long description of our own, not CPack's stand-in ("This is an
  # installer created using CPack ...") nor the synopsis again.
  description=$(field Description)
  synopsis=$(head -n1 <<<"$description")
  check "Description lines" "$(wc -l <<<"$description")" '^([4-9]|[1-9][0-9]+)$'
  check "Description is no stand-in" "$(grep -ci cpack <<<"$description" || true)" '^0$'
  check "Description's second line" "$(sed -n 2p <<<"$description")" "^ [^ ]"
  if [ "$(sed -n 2p <<<"$description")" = " $synopsis" ]; then
    echo "FAIL the long description repeats the synopsis" >&2; fail=1
  fi

  listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
  for path in usr/bin/corvane usr/bin/corvane-cut \
              usr/share/man/man1/corvane.1.gz usr/share/man/man1/corvane-cut.1.gz \
              usr/share/man/zh_CN/man1/corvane.1.gz usr/share/man/zh_CN/man1/corvane-cut.1.gz \
              usr/share/locale/zh_CN/LC_MESSAGES/corvane.mo \
              usr/share/locale/zh_TW/LC_MESSAGES/corvane.mo \
              usr/share/locale/en/LC_MESSAGES/corvane.mo \
              usr/share/applications/corvane.desktop \
              usr/share/metainfo/org.example.corvane.metainfo.xml \
              usr/share/icons/hicolor/16x16/apps/corvane.png \
              usr/share/icons/hicolor/32x32/apps/corvane.png \
              usr/share/icons/hicolor/48x48/apps/corvane.png \
              usr/share/icons/hicolor/256x256/apps/corvane.png \
              usr/share/icons/hicolor/scalable/apps/corvane.svg \
              usr/share/doc/corvane/copyright usr/share/doc/corvane/changelog.gz; do
    if grep -qxF "./$path" <<<"$listing"; then echo "ok   holds /$path"; else echo "FAIL no /$path in the package" >&2; fail=1; fi
  done

  # What was packed works: the stripped cutter runs, the man pages are whole.
  root="$work/root" && rm -rf "$root" && dpkg-deb -x "$deb" "$root"
  check "packed corvane-cut --version" "$("$root/usr/bin/corvane-cut" --version)" "^corvane-cut ${version//./\\.}$"
  for page in corvane corvane-cut; do
    check "$page(1) first line" "$(gzip -dc "$root/usr/share/man/man1/$page.1.gz" | grep -m1 '^\.TH')" "^\.TH ${page^^} 1 "
    check "zh_CN $page(1) first line" "$(gzip -dc "$root/usr/share/man/zh_CN/man1/$page.1.gz" | grep -m1 '^\.TH')" "^\.TH ${page^^} 1 "
  done
  # The packed catalogs speak: the cutter finds them from /usr/bin as from the build.
  check "packed corvane-cut in zh_TW" "$(LC_ALL= LANGUAGE= LANG=zh_TW.UTF-8 "$root/usr/bin/corvane-cut" --help | head -n1)" "^用法：corvane-cut"
  exit $fail
  ;;
lintian)
  deb=$(the_deb)
  # The exit status is worked out below, from the accepted warnings.
  out=$(lintian --fail-on none --tag-display-limit 0 "$deb")
  [ -n "$out" ] && printf '%s\n' "$out"
  errors=$(grep -E '^E: ' <<<"$out" || true)
  warnings=$(grep -E '^W: ' <<<"$out" || true)
  for tag in "$@"; do
    if ! grep -qE "^W: [^ ]+: ${tag}( |$)" <<<"$warnings"; then
      echo "note: accepted warning $tag no longer shows; remove it from cmake/packaging.cmake"
    fi
    warnings=$(grep -vE "^W: [^ ]+: ${tag}( |$)" <<<"$warnings" || true)
  done
  if [ -n "$errors" ]; then echo "lintian found errors" >&2; fail=1; fi
  if [ -n "$warnings" ]; then
    echo "lintian warnings not accepted in cmake/packaging.cmake:" >&2
    printf '%s\n' "$warnings" >&2
    fail=1
  fi
  exit $fail
  ;;
clean)
  rm -rf "$work"
  ;;
*)
  echo "package.sh: unknown step $step" >&2
  exit 2
  ;;
esac
