#!/bin/sh
# Installs the Debian packages a task needs, only those not yet present.
# Usage: tools/deps.sh build|test
set -eu

build="cmake ninja-build g++ clang pkg-config libicu-dev nlohmann-json3-dev libssl-dev
  libbrotli-dev brotli libgtk-3-dev libwebkit2gtk-4.1-dev desktop-file-utils xdg-utils"
test="$build libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  libc++-14-dev libc++abi-14-dev libc6-dev-arm64-cross
  xvfb xauth openbox xdotool x11-utils imagemagick dbus dbus-x11
  python3 openssl ca-certificates libglib2.0-bin iproute2 util-linux procps"

case "${1:-}" in
  build) wanted=$build ;;
  test) wanted=$test ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=""
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages:$missing (run as root to install them)" >&2
  exit 1
fi
echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing
