#!/usr/bin/env bash
# Development entry point: run, build, test, bench.
# Every command first installs what a fresh Debian 12 machine lacks, then builds.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

DEB_PACKAGES=(g++ cmake ninja-build pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev nlohmann-json3-dev
  libbrotli-dev libcurl4-openssl-dev libsodium-dev libgtest-dev xvfb xauth chromium poppler-utils minisign clang-format)

say() { printf '==> %s\n' "$*"; }

install_system() {
  local missing=()
  for p in "${DEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # Node.js may come from another source than Debian's (with npm inside it): only ask for it when absent.
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "Missing packages; install them with:" >&2
      echo "  apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  say "installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_node() {
  if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    say "npm ci"
    npm ci --no-audit --no-fund --loglevel=error
  fi
}

build_page() {
  say "building the page into dist/"
  node tools/build.mjs
}

build_shell() {
  say "building the shell into build/"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build build
}

build_all() {
  install_system
  install_node
  build_page
  build_shell
}

# The parts of a run and their wall times, printed when the run ends (also when a part fails).
PART_TIMES=()
PART_NAME=''
PART_START=0
now_ms() { echo $(($(date +%s%N) / 1000000)); }
seconds_since() { local ms=$(($(now_ms) - $1)); printf '%d.%d s' $((ms / 1000)) $((ms % 1000 / 100)); }
part() {
  PART_NAME=$1
  shift
  say "$PART_NAME"
  PART_START=$(now_ms)
  "$@"
  PART_TIMES+=("$(printf '%10s  %s' "$(seconds_since "$PART_START")" "$PART_NAME")")
  PART_NAME=''
}
print_part_times() {
  [ ${#PART_TIMES[@]} -gt 0 ] || [ -n "$PART_NAME" ] || return 0
  say "wall time of each part"
  for line in "${PART_TIMES[@]}"; do echo "$line"; done
  [ -z "$PART_NAME" ] || printf '%10s  %s (failed)\n' "$(seconds_since "$PART_START")" "$PART_NAME"
}

# Runs a command on the display, or under a virtual one when there is none.
with_display() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s '-screen 0 1600x1200x24' "$@"; fi
}

check_cpp_format() { git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; }
# The C++ tests built and run once more under one sanitizer (thread or address), in build-<name>.
sanitized_tests() {
  cmake -S . -B "build-$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINTRELLE_SANITIZE="$1" >/dev/null
  cmake --build "build-$1" --target vintrelle_tests
  with_display env ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS="halt_on_error=1 suppressions=$ROOT/tests/cpp/tsan.supp" \
    ctest --test-dir "build-$1" --output-on-failure -j"$(nproc)"
}
check_js() {
  node_modules/.bin/prettier --check --log-level=warn '**/*.{js,mjs}'
  node_modules/.bin/eslint .
  node_modules/.bin/tsc -p tsconfig.json
}

cmd=${1:-}
case "$cmd" in
  build)
    build_all ;;
  run)
    build_all
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
      exec build/vintrelle "${@:2}"
    fi
    say "no display: starting under xvfb-run with the MCP server on (KX_MCP=1)"
    say "reach it at http://127.0.0.1:<port>/mcp (port and key in the MCP settings file), or with: build/vintrelle --mcp-bridge"
    KX_MCP=1 exec xvfb-run -a -s '-screen 0 1600x1200x24' build/vintrelle "${@:2}"
    ;;
  test)
    trap print_part_times EXIT
    part "set-up and build" build_all
    part "C++ formatting" check_cpp_format
    part "JavaScript formatting, lint and type notes" check_js
    part "C++ tests" with_display ctest --test-dir build --output-on-failure -j"$(nproc)"
    part "C++ tests under ThreadSanitizer" sanitized_tests thread
    part "C++ tests under AddressSanitizer" sanitized_tests address
    # No single test may hang the run: one that does fails after five minutes instead.
    part "engine tests" node --test --test-timeout=300000 --test-concurrency="$(nproc)" tests/js/
    if compgen -G 'tests/web/*.test.mjs' >/dev/null; then
      part "browser tests" node --test --test-timeout=300000 --test-concurrency=4 tests/web/
    fi
    if compgen -G 'tests/desktop/*.test.mjs' >/dev/null; then
      part "desktop tests" with_display node --test --test-timeout=300000 --test-concurrency=1 tests/desktop/
    fi
    say "all tests passed"
    ;;
  bench)
    build_all
    for b in bench/*.mjs; do
      [ -e "$b" ] || continue
      say "$b"
      with_display node "$b"
    done
    for b in build/bench/*; do
      [ -x "$b" ] || continue
      say "$b"
      "$b"
    done
    ;;
  *)
    echo "usage: ./dev.sh run|build|test|bench" >&2
    exit 2 ;;
esac
