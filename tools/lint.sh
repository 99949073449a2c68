#!/usr/bin/env bash
# The tree's two checks: clang-format's layout and clang-tidy's findings, over the project's own
# C++ (and the Java host's layout). Quiet when clean; otherwise prints what to mend and fails.
# Usage: tools/lint.sh BUILD_DIR   (the build folder's compile_commands.json tells clang-tidy how
# each file compiles)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${JOBS:-$(nproc)}

mapfile -t formatted < <(git ls-files -- '*.cpp' '*.h' '*.java')
clang-format --dry-run --Werror "${formatted[@]}"

[ -f "$build/compile_commands.json" ] || { echo "lint: no $build/compile_commands.json; build first" >&2; exit 1; }
report=$(mktemp)
trap 'rm -f "$report"' EXIT
# The build's flags are g++'s: clang-tidy passes over the ones clang does not know, and
# CI's -Werror stays the compiler's, not a way for clang's own warnings into the report.
git ls-files -- 'stage/*.cpp' 'Classes/*.cpp' 'host/*.cpp' 'tools/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' |
    xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-error >"$report" 2>&1 || true
if grep -qE '(warning|error): ' "$report"; then
    grep -E -A3 '(warning|error): ' "$report" >&2
    echo "lint: clang-tidy reports $(grep -cE '(warning|error): ' "$report") finding(s)" >&2
    exit 1
fi
