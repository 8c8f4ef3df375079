#!/usr/bin/env bash
# A longer fuzz run: builds the checked build, then runs each fuzz target (all, or the ones
# named: pagefile sitefile stp siteini codec) for SECONDS (default 600) on its seed corpus,
# under the tests' sanitizer options. What a run finds is kept in build/dev/fuzz/<target>/ and
# taken up again by the next run; an input that fails is written beside it, and giving that
# file to the target's program alone repeats the failure.
#   scripts/fuzz.sh [-t SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
if [[ "${1:-}" == "-t" ]]; then
    seconds=$2
    shift 2
fi
scripts/build.sh
list=build/dev/tests/fuzz/fuzz-targets.sh
work=$PWD/build/dev/fuzz
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

# A target may be listed twice, under the driver and as a libFuzzer program: the later line,
# libFuzzer's, is the one run.
names=()
declare -A programs corpora options
fuzz_target() {
    [[ -n "${programs[$1]:-}" ]] || names+=("$1")
    programs[$1]=$2
    corpora[$1]=$3
    options[$1]=$4
}
# shellcheck source=/dev/null
source "$list"

status=0
for name in "${names[@]}"; do
    if [[ $# -gt 0 && ! " $* " =~ " $name " ]]; then
        continue
    fi
    mkdir -p "$work/$name"
    # The options are the tests' own, one quoted word each.
    eval "opts=(${options[$name]})"
    echo "== $name: $seconds s"
    args=("${opts[@]}" "-max_total_time=$seconds" "-artifact_prefix=$work/$name-" "$work/$name")
    [[ -n "${corpora[$name]}" ]] && args+=("${corpora[$name]}")
    "${programs[$name]}" "${args[@]}" || { status=1; echo "== $name: failed, see $work/$name-*" >&2; }
done
exit $status
