#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tesselo needs,
# toolchain included. Does nothing when all of them are already there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config clang-format
  libgtest-dev googletest
  qt6-base-dev qt6-svg-dev qt6-l10n-tools fonts-dejavu-core
  desktop-file-utils appstream
  libcli11-dev nlohmann-json3-dev libtbb-dev
  python3 python3-dev pybind11-dev python3-numpy python3-pytest python3-pandas python3-tqdm python3-matplotlib
  parallel slurmctld slurmd slurm-client munge
  help2man man-db dpkg-dev file lintian
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
