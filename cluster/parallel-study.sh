#!/usr/bin/env bash
# Runs a study of tesselo-experiment as K shards with GNU parallel, on this machine or on
# several, then merges the shards into the study's result: the same result, count for count,
# as the study run whole with the same options.
#
#   cluster/parallel-study.sh K OUTDIR STUDY-OPTIONS... [-- MERGE-OPTIONS...]
#
#   K               the number of shards, 1 or more
#   OUTDIR          the folder for the shards, OUTDIR/shard-0.json ... shard-(K-1).json,
#                   for the plan that lets each shard start at its own trials,
#                   OUTDIR/plan.json, and for GNU parallel's job log, OUTDIR/jobs.log; made if
#                   missing. One folder per study: a second run into it resumes the first (see
#                   below)
#   STUDY-OPTIONS   the study's options, as for a whole run (--word, --noise, --trials,
#                   --seed, ...); --seed is required (each shard seeding itself from the
#                   clock would make shards of different studies)
#   MERGE-OPTIONS   for `tesselo-experiment merge`: the format (--json or --csv) and
#                   --output FILE; without --output the result goes to standard output
#
# Example: 8 shards, the result as JSON in runs/s7.json
#   cluster/parallel-study.sh 8 runs/s7 --word 3,11,16 --word 5,18,21 --pattern 1 \
#     --noise 0,60,120 --trials 1000 --count known,unknown --seed 7 -- --json --output runs/s7.json
#
# Environment:
#   TESSELO_EXPERIMENT  the program; by default tesselo-experiment on the PATH
#   PARALLEL            GNU parallel's own variable for options of its own, e.g. other hosts:
#                       PARALLEL="--sshloginfile hosts.txt" or PARALLEL="-S 4/node1,4/node2"
#                       (then OUTDIR must be on a file system that every host mounts at the
#                       same path, and TESSELO_EXPERIMENT must name the program on each of
#                       them), or how many shards at once: PARALLEL="--jobs 2" (by default
#                       one per core of each host; each shard runs on one thread unless the
#                       study's options have a --jobs)
#
# When a shard fails, the shards already running finish, no other starts, and the script
# stops before the merge. Run the same command again (the same K, OUTDIR and options): GNU
# parallel reads OUTDIR/jobs.log and runs only the shards that failed or never started, then
# the script merges all K.
#
# The script is a safe form of these command lines (K=8):
#   mkdir -p runs/s7 \
#   && tesselo-experiment STUDY-OPTIONS... --plan-shards 8 --output runs/s7/plan.json \
#   && parallel --will-cite --halt soon,fail=1 \
#     --joblog runs/s7/jobs.log --resume-failed \
#     tesselo-experiment STUDY-OPTIONS... --jobs 1 --quiet \
#     --shard {}/8 --plan runs/s7/plan.json --output runs/s7/shard-{}.json ::: $(seq 0 7) \
#   && tesselo-experiment merge --json runs/s7/shard-{0..7}.json
#
# Exit status: 0 when every shard and the merge succeeded; otherwise the first failed shard's
# or the merge's, and 2 for a wrong command line.
set -euo pipefail

usage() {
  echo "usage: $0 K OUTDIR STUDY-OPTIONS... [-- MERGE-OPTIONS...]" >&2
  exit 2
}

# GNU parallel runs as many shards at once as there are cores: each on one thread, unless the
# study's options say how many.
. "$(dirname "$0")/study-arguments.sh"
read_study_arguments "$@"

command -v parallel >/dev/null 2>&1 || { echo "$0: GNU parallel is not installed" >&2; exit 2; }
experiment=${TESSELO_EXPERIMENT:-tesselo-experiment}
# A program named by a path is named by its full path, which other hosts and folders share.
if [[ $experiment == */* ]]; then
  experiment="$(cd "$(dirname "$experiment")" && pwd)/$(basename "$experiment")"
fi
command -v "$experiment" >/dev/null 2>&1 || { echo "$0: $experiment not found" >&2; exit 2; }

mkdir -p "$outdir"
outdir=$(cd "$outdir" && pwd)

# The plan: one walk through the study's random stream, after which each shard starts at its
# own trials. A study that cannot run fails here, once, before any shard starts.
"$experiment" "${study[@]}" --quiet --plan-shards "$shards" --output "$outdir/plan.json"

# --quote passes every argument through as one word, spaces and all; --will-cite keeps the
# notice GNU parallel otherwise prints on first use out of the output; the job log tells a
# second run which shards are done.
status=0
parallel --will-cite --quote --halt soon,fail=1 --joblog "$outdir/jobs.log" --resume-failed \
  "$experiment" "${study[@]}" "${threads[@]}" --quiet --shard "{}/$shards" \
  --plan "$outdir/plan.json" --output "$outdir/shard-{}.json" ::: $(seq 0 $((shards - 1))) \
  || status=$?
if [ "$status" -ne 0 ]; then
  echo "$0: a shard failed (exit $status; see $outdir/jobs.log); the shards that were" \
       "running have finished. Once the cause is fixed, run the same command again: it runs" \
       "only the shards that failed or never started, then merges." >&2
  exit "$status"
fi

files=()
for ((shard = 0; shard < shards; shard++)); do
  files+=("$outdir/shard-$shard.json")
done
"$experiment" merge "${merge[@]}" "${files[@]}"
