#!/usr/bin/env bash
# Installs what tarno needs on a Debian machine, builds it, and then either
# starts it with the bundled configuration (run) or runs every test (test).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=(cmake g++ make ninja-build python3 googletest libgtest-dev libgmock-dev
          bison flex libreadline-dev libosp-dev libperl-dev libcurl4-openssl-dev
          python3-pyftpdlib)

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

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

case "${1:-}" in
  run)
    shift
    install_missing
    build "$here/build/release"
    export TARNOCFG=${TARNOCFG:-$here/config/tarno.cfg}
    export TARNOHIS=${TARNOHIS:-$here/config/tarno.his}
    exec "$here/build/release/tarno" "$@"
    ;;
  test)
    install_missing
    build "$here/build/release"
    (cd "$here/build/release" && ctest -j "$(nproc)" --output-on-failure)
    # The unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
    build "$here/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DTARNO_SANITIZE=ON
    (cd "$here/build/sanitize" && ctest -j "$(nproc)" -L unit --output-on-failure)
    ;;
  *)
    echo "usage: $0 run [tarno options...] | test" >&2
    exit 2
    ;;
esac
