#!/usr/bin/env bash
# Sources velota-cli's bash completion and asks it for a few completions:
# commands, options, the topics verbs and the workspace's project folders.
set -uo pipefail
script=$(realpath "$1")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/velota/PROJECTS/Plant" "$data/velota/PROJECTS/Pump station" "$data/velota/PROJECTS/Other"
touch "$data/velota/PROJECTS/Plain file"
export XDG_DATA_HOME=$data
cd "$data"
# shellcheck source=/dev/null
source "$script"

fail=0
# complete LINE EXPECTED...: the completions of the last word of LINE, sorted.
complete_line() {
  local line=$1; shift
  local -a words
  read -r -a words <<<"$line"
  [[ $line == *" " ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$(( ${#words[@]} - 1 ))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _velota_cli velota-cli "${words[-1]}" "${words[-2]}"
  local got expected
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
  expected=$(printf '%s\n' "$@" | sort | paste -sd '|')
  if [[ $got != "$expected" ]]; then
    echo "'$line': expected [$expected], got [$got]"
    fail=1
  fi
}

p=$data/velota/PROJECTS
complete_line "velota-cli " messages compile dump check test-connection topics fleet verify diff report --help --version
complete_line "velota-cli --v" --version
complete_line "velota-cli t" test-connection topics
complete_line "velota-cli topics " export import
complete_line "velota-cli compile --" --out
complete_line "velota-cli check $p/P" "$p/Plant" "$p/Pump station"
complete_line "velota-cli topics export $p/O" "$p/Other"
complete_line "velota-cli fleet " generate compile
complete_line "velota-cli fleet generate --r" --replace
complete_line "velota-cli verify $p/Pl" "$p/Plant"
complete_line "velota-cli messages " 
complete_line "velota-cli diff $p/O" "$p/Other"
complete_line "velota-cli report $p/Other --" --out --language
complete_line "velota-cli diff $p/Other $p/Pl" "$p/Plant"
exit $fail
