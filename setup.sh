#!/usr/bin/env bash
# Installs what tarno needs on a Debian machine, builds it, and then either
# starts it with the bundled configuration (run) or runs every test (test).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=(cmake g++ make ninja-build python3 googletest libgtest-dev libgmock-dev
          bison flex libreadline-dev libosp-dev libperl-dev libcurl4-openssl-dev
          python3-pyftpdlib clang libclang-rt-dev gringo libxml2-utils)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

configure() {  # configure DIR [cmake options...]
  local dir=$1; shift
  cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
}

build() {  # build DIR [cmake options...]
  configure "$@"
  cmake --build "$1" -j "$(nproc)"
}

# Builds the tarno program alone and shows the build's progress rather than
# the compilers' warnings; the whole output goes to build/release/build.log
# and is shown when the build fails.
build_tarno() {
  local dir=$here/build/release
  configure "$dir"
  if ! cmake --build "$dir" -j "$(nproc)" --target tarno 2>&1 | tee "$dir/build.log" | show_progress; then
    grep -v '^\[[0-9]*/[0-9]*\] ' "$dir/build.log" >&2 || true
    echo "setup: the build failed; its whole output is in $dir/build.log" >&2
    exit 1
  fi
}

show_progress() {  # the status lines of the build read from standard input, nothing else
  local line width shown=0
  width=$(tput cols 2>/dev/null || echo 80)
  while IFS= read -r line; do
    [[ $line =~ ^\[[0-9]+/[0-9]+\]\  ]] || continue
    if [ -t 1 ]; then
      printf '\r\033[K%s' "${line:0:width-1}"
      shown=1
    else
      printf '%s\n' "$line"
    fi
  done
  if ((shown)); then printf '\n'; fi
}

case "${1:-}" in
  run)
    shift
    install_missing
    build_tarno
    # The default syntax reads TARNOCFG and TARNOHIS, -karmin KARMINCFG and
    # KARMINHIS; both start on the bundled files unless they are set.
    export TARNOCFG=${TARNOCFG:-$here/config/tarno.cfg}
    export TARNOHIS=${TARNOHIS:-$here/config/tarno.his}
    export KARMINCFG=${KARMINCFG:-$here/config/tarno.cfg}
    export KARMINHIS=${KARMINHIS:-$here/config/tarno.his}
    exec "$here/build/release/tarno" "$@"
    ;;
  test)
    install_missing
    build "$here/build/release"
    (cd "$here/build/release" && ctest -j "$(nproc)" --output-on-failure)
    # The unit tests once more, and a short run of every fuzz target, under
    # AddressSanitizer and UndefinedBehaviorSanitizer; Clang builds them, for
    # the fuzzer. Only the unit-test programs and the fuzz targets are built.
    sanitize=$here/build/sanitize
    configure "$sanitize" -DCMAKE_BUILD_TYPE=Debug -DTARNO_SANITIZE=ON -DTARNO_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    cmake --build "$sanitize" -j "$(nproc)" --target unit_tests fuzz_targets
    # Unoptimised, instrumented frames are several times larger: statements
    # nested to the accepted depth of 10,000 need more than the usual 8 MiB.
    (cd "$sanitize" && ulimit -s 65536 && ctest -j "$(nproc)" -L 'unit|fuzz' --output-on-failure)
    ;;
  *)
    echo "usage: $0 run [tarno options...] | test" >&2
    exit 2
    ;;
esac
