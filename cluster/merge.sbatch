#!/usr/bin/env bash
#SBATCH --job-name=tesselo-merge
#SBATCH --ntasks=1
# Merges the shards that cluster/study-array.sbatch wrote into OUTDIR into the study's
# result: submit it to start once the array job has succeeded, and to end at once, with the
# reason DependencyNeverSatisfied, should a task fail or be cancelled (without
# --kill-on-invalid-dep=yes it would wait for ever); cluster/slurm-study.sh does both:
#
#   sbatch --dependency=afterok:<array job id> --kill-on-invalid-dep=yes \
#     --output=OUTDIR/slurm-%j.out cluster/merge.sbatch OUTDIR MERGE-OPTIONS...
#
# MERGE-OPTIONS are those of `tesselo-experiment merge`: the format (--json or --csv) and
# --output FILE (a relative FILE is taken from the folder sbatch was called in); without
# --output the result goes to the job's output file (slurm-<job id>.out unless sbatch is
# given --output). The merge takes every OUTDIR/shard-*.json and refuses, saying why, when
# they are not the K shards of one study: one missing, one twice, one of another study.
#
# Environment: TESSELO_EXPERIMENT, the program (by default tesselo-experiment on the PATH).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: sbatch --dependency=afterok:<job id> --kill-on-invalid-dep=yes" \
       "cluster/merge.sbatch OUTDIR" \
       "[MERGE-OPTIONS...]" >&2
  exit 2
fi
outdir=$1
shift

shopt -s nullglob
files=("$outdir"/shard-*.json)
if [ ${#files[@]} -eq 0 ]; then
  echo "merge.sbatch: no shard in $outdir (no $outdir/shard-*.json)" >&2
  exit 2
fi
exec "${TESSELO_EXPERIMENT:-tesselo-experiment}" merge "$@" "${files[@]}"
