# Sourced by cluster/parallel-study.sh and cluster/slurm-study.sh, which define usage (it exits
# with status 2). read_study_arguments reads their command line
#   K OUTDIR STUDY-OPTIONS... [-- MERGE-OPTIONS...]
# into shards (K), outdir, the arrays study and merge, and threads (--jobs 1, or nothing when the
# study's options say how many threads); a K that is not a whole number, or a study without
# --seed, is a message and the usage.
read_study_arguments() {
  [ $# -ge 2 ] || usage
  shards=$1
  outdir=$2
  shift 2
  if ! [[ $shards =~ ^[1-9][0-9]*$ ]]; then
    echo "$0: K must be a whole number, 1 or more: '$shards'" >&2
    usage
  fi
  study=()
  threads=(--jobs 1)
  local seeded=no
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    [[ $1 == --jobs || $1 == --jobs=* || $1 == -j* ]] && threads=()
    [[ $1 == --seed || $1 == --seed=* ]] && seeded=yes
    study+=("$1")
    shift
  done
  if [ "$seeded" = no ]; then
    echo "$0: give the study a --seed: each shard must draw the same trials" >&2
    usage
  fi
  merge=()
  if [ $# -gt 0 ]; then
    shift
    merge=("$@")
  fi
}
