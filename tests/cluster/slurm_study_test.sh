#!/usr/bin/env bash
# cluster/study-array.sbatch and cluster/merge.sbatch on a real Slurm: a private one-node
# cluster (one_node_slurm.sh) runs a study as an array of 5 shards and then, as a job that
# depends on the array, merges them; the result must be the study's result run whole. The
# daemons it started are stopped on the way out, whatever happens.
#   slurm_study_test.sh TESSELO_EXPERIMENT SAME_STUDY CLUSTER_DIR
# Exit 77 (skipped) when not root or when Slurm or MUNGE is not installed.
set -euo pipefail
experiment=$1
same_study=$2
cluster=$3
here=$(cd "$(dirname "$0")" && pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "a private Slurm cluster needs root: skipped"
  exit 77
fi
for tool in slurmctld slurmd sbatch squeue scontrol munged mungekey; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (scripts/install-deps.sh installs Slurm and MUNGE): skipped"
    exit 77
  fi
done

dir=$(mktemp -d)
# MUNGE's clients reach its socket through this folder.
chmod 711 "$dir"
cleanup() {
  "$here/one_node_slurm.sh" stop "$dir/slurm" || true
  rm -rf "$dir"
}
trap cleanup EXIT
# Should this script be killed outright (a test time-out), a watcher stops the daemons.
test_pid=$$
( while kill -0 "$test_pid" 2>/dev/null; do sleep 1; done; cleanup ) \
  </dev/null >/dev/null 2>&1 &

# It prints the SLURM_CONF line for every client command to see.
started=$("$here/one_node_slurm.sh" start "$dir/slurm")
eval "$started"
export TESSELO_EXPERIMENT=$experiment
mkdir "$dir/logs"

# Both count modes, three noise levels, all recognized to half: a second or less whole.
study=(--word 3,11,16 --word 5,18,21 --word 2,9,14 --pattern 1 --params 200
       --noise 0,150,300 --trials 60 --count known,unknown --seed 7)
"$experiment" "${study[@]}" --quiet --json --output "$dir/whole.json"

shards=5
array=$(sbatch --parsable --array=0-$((shards - 1)) --output="$dir/logs/shard-%a.out" \
  "$cluster/study-array.sbatch" "$dir/shards" "${study[@]}")
merge=$(sbatch --parsable --dependency=afterok:"$array" --output="$dir/logs/merge.out" \
  "$cluster/merge.sbatch" "$dir/shards" --json --output "$dir/merged.json")

show_logs() {
  local log
  for log in "$dir"/logs/*; do
    echo "---- $(basename "$log")"
    cat "$log"
  done
}

# The states of a job (of each task of an array), one a line, once none is still to end;
# squeue keeps ended jobs for MinJobAge (300 s) in the private cluster.
final_states() {
  local job=$1 states
  for _ in $(seq 1 1200); do
    states=$(squeue --noheader --states=all --jobs="$job" --format=%T)
    if [ -n "$states" ] \
       && ! grep -qE 'PENDING|CONFIGURING|RUNNING|COMPLETING|SUSPENDED' <<<"$states"; then
      echo "$states"
      return 0
    fi
    sleep 0.2
  done
  echo "FAIL: job $job has not ended within 240 s: $states" >&2
  return 1
}

states=$(final_states "$array") || { show_logs; exit 1; }
if [ "$(grep -c '^COMPLETED$' <<<"$states")" -ne "$shards" ]; then
  echo "FAIL: the array's tasks ended as: $(tr "\n" " " <<<"$states")"
  show_logs
  exit 1
fi
states=$(final_states "$merge") || { show_logs; exit 1; }
if [ "$states" != COMPLETED ]; then
  echo "FAIL: the merge job ended as $states"
  show_logs
  exit 1
fi

for ((shard = 0; shard < shards; shard++)); do
  [ -s "$dir/shards/shard-$shard.json" ] || { echo "FAIL: no shard $shard"; show_logs; exit 1; }
done
"$same_study" "$dir/whole.json" "$dir/merged.json" \
  || { echo "FAIL: the merged shards are not the whole study's result"; exit 1; }
echo "study-array.sbatch and merge.sbatch: the merged shards are the whole study's result"
