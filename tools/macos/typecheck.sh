#!/bin/sh
# Type-checks one source file of the macOS shell for an Apple target, on a machine without
# the SDK: Objective-C++ (.mm) with ARC, or C++ (.cpp), against the declarations in
# tools/macos/sdk, libc++ and the host's C library.
# Usage: tools/macos/typecheck.sh <file.mm|file.cpp> <arm64|x86_64> [clang arguments...]
set -eu

if [ $# -lt 2 ]; then
  echo "usage: $0 <file.mm|file.cpp> <arm64|x86_64> [clang arguments...]" >&2
  exit 2
fi
file=$1
arch=$2
shift 2

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
libcxx=${TAVELLE_LIBCXX_INCLUDE:-/usr/lib/llvm-14/include/c++/v1}

# The C library headers of the target's architecture: the cross set for arm64
# (libc6-dev-arm64-cross), the host's own for x86_64.
case $arch in
  arm64) libc="-isystem /usr/aarch64-linux-gnu/include" ;;
  x86_64) libc="-isystem /usr/include/x86_64-linux-gnu -isystem /usr/include" ;;
  *) echo "$0: unknown architecture $arch" >&2; exit 2 ;;
esac

case $file in
  *.mm) language="-x objective-c++ -fobjc-arc" ;;
  *.cpp) language="-x c++" ;;
  *) echo "$0: $file is neither .mm nor .cpp" >&2; exit 2 ;;
esac

# nlohmann/json alone, so that nothing else of the host's /usr/include stands in for what
# a Mac would not have.
extra=$(mktemp -d)
trap 'rm -rf "$extra"' EXIT
ln -s /usr/include/nlohmann "$extra/nlohmann"

# shellcheck disable=SC2086
"${CLANGXX:-clang++}" -target "$arch-apple-macos12" -std=c++20 -fsyntax-only $language -fblocks \
  -Werror -Wall -Wextra -Wpedantic \
  -Wundeclared-selector -Wnullable-to-nonnull-conversion -Wunguarded-availability \
  -Wstrict-selector-match \
  -nostdinc++ -nostdlibinc \
  -isystem "$here/sdk" -isystem "$libcxx" -isystem "$here/include" $libc -isystem "$extra" \
  -U__nonnull -D_GNU_SOURCE -D__NO_CTYPE \
  -I "$root/src" "$@" "$file"
