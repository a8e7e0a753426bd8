#!/usr/bin/env bash
# Submits a study of tesselo-experiment to Slurm as K shards: a job array of
# cluster/study-array.sbatch, then cluster/merge.sbatch to merge the shards once every task
# has succeeded. Prints the two job ids, the array's first.
#
#   cluster/slurm-study.sh [--only LIST] K OUTDIR STUDY-OPTIONS... [-- MERGE-OPTIONS...]
#
#   --only LIST     run only these shards of K, as sbatch --array= takes them ("3,7,12-15"):
#                   those that failed, or that a merge names as missing; the merge then takes
#                   them with the shards already in OUTDIR
#   K               the number of shards, 1 or more
#   OUTDIR          the folder, on a file system that every node shares, for the shards
#                   (OUTDIR/shard-I.json), their plan (OUTDIR/plan.json, written here before
#                   anything is submitted) and the jobs' output (OUTDIR/slurm-<job>_<task>.out,
#                   OUTDIR/slurm-<job>.out for the merge); made if missing
#   STUDY-OPTIONS   the study's options, as for a whole run; --seed is required
#   MERGE-OPTIONS   for `tesselo-experiment merge`: --json or --csv, and --output FILE;
#                   without --output the result goes to the merge job's output file
#
# The merge is submitted with --kill-on-invalid-dep=yes: when a task fails or is cancelled,
# Slurm ends the merge job at once (its reason DependencyNeverSatisfied) rather than leaving
# it pending for ever. Then find the failed tasks (sacct -j <array job> -X, or the
# slurm-*.out files), fix the cause and run the script again with --only and those shards.
#
# Other sbatch options (--time, --partition, --cpus-per-task, ...) go in sbatch's own
# environment variables: SBATCH_TIMELIMIT, SBATCH_PARTITION, ... (see man sbatch).
# Environment: TESSELO_EXPERIMENT, the program (by default tesselo-experiment on the PATH).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

usage() {
  echo "usage: $0 [--only LIST] K OUTDIR STUDY-OPTIONS... [-- MERGE-OPTIONS...]" >&2
  exit 2
}

only=
if [ "${1:-}" = --only ]; then
  [ $# -ge 2 ] || usage
  only=$2
  shift 2
  if ! [[ $only =~ ^[0-9]+(-[0-9]+)?(,[0-9]+(-[0-9]+)?)*$ ]]; then
    echo "$0: --only takes shards as sbatch --array= does, e.g. 3,7,12-15: '$only'" >&2
    usage
  fi
fi
# The tasks choose their threads themselves (study-array.sbatch).
. "$here/study-arguments.sh"
read_study_arguments "$@"

mkdir -p "$outdir"
outdir=$(cd "$outdir" && pwd)
# The plan, here and at once (one walk through the study's random stream): each task then
# starts at its shard's own trials, and a study that cannot run fails before anything is
# submitted.
"${TESSELO_EXPERIMENT:-tesselo-experiment}" "${study[@]}" --quiet --plan-shards "$shards" \
  --output "$outdir/plan.json"
# The array's tasks learn K from TESSELO_SHARDS, which sbatch passes on.
array=$(TESSELO_SHARDS=$shards sbatch --parsable --array="${only:-0-$((shards - 1))}" \
  --output="$outdir/slurm-%A_%a.out" "$here/study-array.sbatch" "$outdir" "${study[@]}")
array=${array%%;*}
merged=$(sbatch --parsable --dependency=afterok:"$array" --kill-on-invalid-dep=yes \
  --output="$outdir/slurm-%j.out" "$here/merge.sbatch" "$outdir" "${merge[@]}")
echo "$array ${merged%%;*}"
