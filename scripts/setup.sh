#!/usr/bin/env bash
# Installs the Debian packages Skyhoist builds and tests with; only the missing ones.
# With --fuzz, also clang and its libFuzzer runtime for scripts/fuzz.sh.
# Works as root, or through sudo for other users. Safe to run again.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build pkg-config clang-format
  libglm-dev libcli11-dev libstb-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev libbullet-dev
  # The window: SDL2 and the GL loader, and the software GL (Mesa llvmpipe)
  # with the EGL and GLES libraries SDL opens at run time for its offscreen
  # driver, which the screenshots and the golden-image test use.
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 libgbm1
  # The font of on-screen text (DejaVu Sans), baked at start-up.
  fonts-dejavu-core
)
if [[ ${1:-} == --fuzz ]]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
