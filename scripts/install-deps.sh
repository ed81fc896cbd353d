#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the build and the tests need and that are
# missing. With --windows also the mingw-w64 cross compiler, Wine, zip and unzip for the
# Windows archives, osslsigncode and openssl for signing the DLLs, and lld for linking the
# test program with the MSVC ABI (compiled by clang for x86_64-pc-windows-msvc).
set -euo pipefail

case "${1:-}" in
  -h|--help)
    echo "usage: bash scripts/install-deps.sh [--windows]"
    echo "  installs with apt-get (through sudo unless run as root) the Debian packages the Linux"
    echo "  build and its tests need and that are not installed yet"
    echo "  --windows   also those of the Windows build: mingw-w64, Wine, zip, unzip, osslsigncode,"
    echo "              openssl, lld"
    exit 0 ;;
  ""|--windows) ;;
  *) echo "install-deps.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev binutils
          diffutils file valgrind nlohmann-json3-dev clang-format gdb gnupg python3-jsonschema
          pkg-config)
if [[ "${1:-}" == "--windows" ]]; then
  packages+=(g++-mingw-w64-x86-64 googletest wine wine64 zip unzip osslsigncode openssl lld)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
