#!/usr/bin/env bash
# Installs the Debian 12 packages HeronFarm needs to build, run and test, when they are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin qt6-qpa-plugins
    libgl-dev libxkbcommon-dev libasound2-dev libxcb1-dev
    libgtest-dev libgmock-dev clang-format clang-tidy clang libclang-rt-14-dev
    fonts-noto-cjk qt6-translations-l10n xvfb xauth x11-utils openbox xdotool psmisc trayer
    chromium python3 sqlite3
    dpkg-dev file desktop-file-utils appstream groff-base
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev googletest wine64
)

# npm installs the pinned Flash player (third_party/ruffle) at build time. Any npm will do: Debian's,
# or one that came with a Node.js from elsewhere (which Debian's package would conflict with).
command -v npm > /dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
