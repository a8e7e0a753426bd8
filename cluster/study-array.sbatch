#!/usr/bin/env bash
#SBATCH --job-name=tesselo-study
#SBATCH --ntasks=1
# One shard of a study of tesselo-experiment, as one task of a Slurm job array: task I of an
# array 0..K-1 runs shard I/K into OUTDIR/shard-I.json. cluster/merge.sbatch, submitted to
# run after the whole array succeeded, merges the shards into the study's result;
# cluster/slurm-study.sh submits both, with the jobs' output in OUTDIR:
#
#   K=16
#   tesselo-experiment STUDY-OPTIONS... --plan-shards $K --output OUTDIR/plan.json
#   job=$(sbatch --parsable --array=0-$((K-1)) --output=OUTDIR/slurm-%A_%a.out \
#         cluster/study-array.sbatch OUTDIR STUDY-OPTIONS...)
#   sbatch --dependency=afterok:$job --kill-on-invalid-dep=yes --output=OUTDIR/slurm-%j.out \
#     cluster/merge.sbatch OUTDIR --json --output study.json
#
# The plan (one walk through the study's random stream, in a second or so) lets each shard
# start at its own trials; a task uses OUTDIR/plan.json when it is there, and otherwise steps
# through every trial of the study to reach its own. STUDY-OPTIONS are the study's options,
# as for a whole run; --seed is required (each shard seeding itself from the clock would make
# shards of different studies). OUTDIR, made if missing, must be on a file system that every
# node shares; a relative OUTDIR is taken from the folder sbatch was called in. Each task asks
# for one core and runs its shard on it (--jobs 1); to give each task c cores, submit with
# --cpus-per-task=c and the shard runs on c threads (a --jobs among the study's options has
# the last word). Other sbatch options (--time, --mem, --partition, --output, a limit on
# tasks at once: --array=0-99%10) go on the sbatch command line as usual.
#
# To run some shards again, e.g. 3 and 7 of 16, name K: TESSELO_SHARDS=16 sbatch --array=3,7 ...
# (sbatch passes the environment on).
#
# Environment: TESSELO_EXPERIMENT, the program (by default tesselo-experiment on the PATH);
# TESSELO_SHARDS, K when the array is not 0..K-1.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: sbatch --array=0-<K-1> cluster/study-array.sbatch OUTDIR STUDY-OPTIONS..." >&2
  exit 2
fi
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "study-array.sbatch: not a task of a job array: submit it with sbatch --array=0-<K-1>" >&2
  exit 2
fi
outdir=$1
shift

shard=$SLURM_ARRAY_TASK_ID
if [ -n "${TESSELO_SHARDS:-}" ]; then
  shards=$TESSELO_SHARDS
else
  # The array is the shards 0..K-1, all of them.
  shards=$SLURM_ARRAY_TASK_COUNT
  if [ "$SLURM_ARRAY_TASK_MIN" -ne 0 ] || [ "$SLURM_ARRAY_TASK_MAX" -ne $((shards - 1)) ]; then
    echo "study-array.sbatch: the array must be 0-<K-1> (it is" \
         "$SLURM_ARRAY_TASK_MIN..$SLURM_ARRAY_TASK_MAX with $shards tasks);" \
         "to run some of K shards, set TESSELO_SHARDS=K" >&2
    exit 2
  fi
fi

# As many threads as the task has cores, unless the study's options say how many.
threads=(--jobs "${SLURM_CPUS_PER_TASK:-1}")
seeded=no
for option in "$@"; do
  [[ $option == --jobs || $option == --jobs=* || $option == -j* ]] && threads=()
  [[ $option == --seed || $option == --seed=* ]] && seeded=yes
done
if [ "$seeded" = no ]; then
  echo "study-array.sbatch: give the study a --seed: each shard must draw the same trials" >&2
  exit 2
fi

# The plan in the folder, when there is one, lets the shard start at its own trials.
plan=()
[ -f "$outdir/plan.json" ] && plan=(--plan "$outdir/plan.json")

mkdir -p "$outdir"
exec "${TESSELO_EXPERIMENT:-tesselo-experiment}" "$@" "${threads[@]}" \
  --quiet --shard "$shard/$shards" "${plan[@]}" --output "$outdir/shard-$shard.json"
