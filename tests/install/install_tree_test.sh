#!/usr/bin/env bash
# Installs the build into a temporary prefix, as someone with a strict umask would, and checks
# the tree: every file of installed_files.txt and no other, each readable by any user, no
# program looking into the source or build tree, and the programs and the Python module
# working from the prefix alone.
#   install_tree_test.sh BUILD-DIR SOURCE-DIR PYTHON VERSION
set -euo pipefail
build=$1 source=$2 python=$3 version=$4
here=$(dirname "$0")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "install tree: $*" >&2; exit 1; }

(umask 077 && mkdir "$prefix" && cmake --install "$build" --prefix "$prefix" >/dev/null)

# The files: each pattern matches, and each file matches a pattern.
mapfile -t patterns < <(grep -v '^#' "$here/installed_files.txt")
for pattern in "${patterns[@]}"; do
  compgen -G "$prefix/$pattern" >/dev/null || fail "missing $pattern"
done
while IFS= read -r file; do
  relative=${file#"$prefix"/}
  listed=no
  for pattern in "${patterns[@]}"; do
    # shellcheck disable=SC2053  # the pattern is a pattern
    [[ $relative == $pattern ]] && listed=yes && break
  done
  [ $listed = yes ] || fail "unexpected file $relative"
done < <(find "$prefix" -type f)

unreadable=$(find "$prefix" -mindepth 1 \( -type f ! -perm -o=r \) -o \( -type d ! -perm -o=rx \))
[ -z "$unreadable" ] || fail "not readable by every user: $unreadable"

# Nothing points back into the trees: no run path in a program or the module, no path in a
# text file.
for file in "$prefix"/bin/* "$prefix"/lib/python3/dist-packages/tesselo/*.so; do
  ! readelf -d "$file" | grep -E 'RPATH|RUNPATH' || fail "$file has a run path"
done
! grep -rIlF -e "$build" -e "$source" "$prefix" || fail "files above name the source or build tree"

# The programs from the prefix alone, started from elsewhere.
cd /
export PATH="$prefix/bin:/usr/bin:/bin"
for program in tesselo tesselo-experiment tesselo-figure tesselo-recognize; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version)
  [ "$said" = "$program (Tesselo) $version" ] || fail "$program --version said: $said"
done
run="--word 3,11,16 --noise 60 --seed 12345 --json"
# shellcheck disable=SC2086  # the run's options
[ "$(tesselo-experiment $run)" = "$("$build/bin/tesselo-experiment" $run)" ] \
  || fail "the installed tesselo-experiment gives another run"
# shellcheck disable=SC2086
tesselo-experiment $run | env -u DISPLAY tesselo-figure -o "$scratch/run.png"
[ "$(head -c 4 "$scratch/run.png" | tail -c 3)" = PNG ] || fail "the installed tesselo-figure drew no PNG"
examples=$prefix/share/tesselo/examples
report=$(tesselo-recognize --observation "$examples/trace.csv" --dictionary "$examples/words.txt")
grep -q "^found word 2: 3,11,16$" <<<"$report" || fail "the installed tesselo-recognize said: $report"

PYTHONPATH="$prefix/lib/python3/dist-packages" "$python" - "$prefix" "$version" \
  "$(tesselo-experiment --word 3,11,16 --noise 60 --seed 12345 --json)" <<'PY'
import sys
import tesselo
prefix, version, document = sys.argv[1:]
assert tesselo.__file__.startswith(prefix), tesselo.__file__
assert tesselo.__version__ == version, tesselo.__version__
run = tesselo.experiment([[3, 11, 16]], noise=60, seed=12345)
assert run.to_json() == document + "\n", "the installed module gives another run"
PY
