#!/usr/bin/env bash
# Builds the Debian package from the build with CPack and checks it: the name Debian gives it,
# every file of installed_files.txt under /usr, its fields and dependencies, and lintian's
# verdict (an error or a warning fails; its remarks of lesser weight are printed).
#   package_test.sh BUILD-DIR VERSION
set -euo pipefail
build=$1 version=$2
here=$(dirname "$0")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$out/tesselo_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$out")"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
holds() {
  local path
  while IFS= read -r path; do
    # shellcheck disable=SC2053  # the pattern is a pattern
    [[ $path == $1 ]] && return 0
  done <<<"$contents"
  return 1
}
while IFS= read -r pattern; do
  holds "./usr/$pattern" || fail "the package lacks /usr/$pattern"
done < <(grep -v '^#' "$here/installed_files.txt")

scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
for script in postinst prerm; do
  grep -qx "./$script" <<<"$scripts" || fail "no $script to compile and clean the Python module"
done

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tesselo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -z "$(field Homepage)" ] || fail "a Homepage: $(field Homepage)"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6svg6 libtbb12 'libc6 (' 'python3 (>=' python3-numpy; do
  grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian found errors or warnings"
