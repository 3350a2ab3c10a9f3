#!/usr/bin/env bash
# man_options.sh CUTTER PAGE: every option that `CUTTER --help` prints must be
# named in the roff man page PAGE, so an option added to the program without a
# word in its manual fails here.
set -euo pipefail
cutter=$1 page=$2

help=$("$cutter" --help)
# Options as the help writes them: "-x" or "--word", at the start of a word.
mapfile -t options < <(grep -oE '(^|[][ ,|(])--?[A-Za-z][A-Za-z0-9-]*' <<<"$help" |
                       sed -E 's/^[][ ,|(]//' | sort -u)
# A lone "--" (end of options) on an option line of its own.
if grep -qE '^ +-- ' <<<"$help"; then options+=("--"); fi
if [ ${#options[@]} -lt 3 ]; then
  echo "found only ${#options[@]} options in the help text; has its layout changed?" >&2
  printf '%s\n' "$help" >&2
  exit 1
fi

# The page as plain words: font changes dropped, roff's \- read as a hyphen.
text=$(sed -E 's/\\f([BIRP]|\(..|\[[^]]*\])//g; s/\\-/-/g' "$page")
missing=0
for option in "${options[@]}"; do
  # The option as a whole word: not a prefix of a longer option.
  if ! grep -qE "(^|[^A-Za-z0-9-])${option}([^A-Za-z0-9-]|\$)" <<<"$text"; then
    echo "$page does not name $option, which --help prints" >&2
    missing=1
  fi
done
[ $missing -eq 0 ] && echo "all ${#options[@]} options named: ${options[*]}"
exit $missing
