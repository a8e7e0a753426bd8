#!/usr/bin/env bash
# cluster/slurm-study.sh, with cluster/study-array.sbatch and cluster/merge.sbatch, on a real
# Slurm: a private one-node cluster (one_node_slurm.sh) runs a study as an array of 5 shards
# and then, as a job that depends on the array, merges them; the result must be the study's
# result run whole. Then a task fails: the merge job must end with a reason, and the failed
# shard run again with --only must complete the study. The daemons it started are stopped on
# the way out, whatever happens.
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

# Both count modes, three noise levels, all recognized to half: a second or less whole.
study=(--word 3,11,16 --word 5,18,21 --word 2,9,14 --pattern 1 --params 200
       --noise 0,150,300 --trials 60 --count known,unknown --seed 7)
"$experiment" "${study[@]}" --quiet --json --output "$dir/whole.json"

shards=5
read -r array merge < <("$cluster/slurm-study.sh" "$shards" "$dir/shards" "${study[@]}" \
  -- --json --output "$dir/merged.json")

show_logs() {
  local log
  for log in "$dir"/*/slurm-*.out; do
    echo "---- $log"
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
grep -q '"block":2}' "$dir/shards/shard-0.json" \
  || { echo "FAIL: the tasks did not take their trials from the plan"; show_logs; exit 1; }
"$same_study" "$dir/whole.json" "$dir/merged.json" \
  || { echo "FAIL: the merged shards are not the whole study's result"; exit 1; }
if [ "$(ls "$dir/shards"/slurm-*.out | wc -l)" -ne $((shards + 1)) ]; then
  echo "FAIL: the jobs' output files are not in the run's folder: $(ls "$dir/shards")"
  exit 1
fi

# Task 2 fails: the merge job ends at once, with the reason, and merges nothing; shard 2 run
# again with --only, and a merge after it, complete the study.
cat >"$dir/flaky" <<EOF
#!/usr/bin/env bash
for option in "\$@"; do
  [ "\$option" = 2/5 ] && [ -e "$dir/fail-once" ] && { rm "$dir/fail-once"; exit 3; }
done
exec "$experiment" "\$@"
EOF
chmod +x "$dir/flaky"
touch "$dir/fail-once"
export TESSELO_EXPERIMENT=$dir/flaky
read -r array merge < <("$cluster/slurm-study.sh" "$shards" "$dir/flaky-shards" "${study[@]}" \
  -- --json --output "$dir/flaky.json")
states=$(final_states "$array") || { show_logs; exit 1; }
if [ "$(grep -c '^FAILED$' <<<"$states")" -ne 1 ]; then
  echo "FAIL: with task 2 failing, the array's tasks ended as: $(tr "\n" " " <<<"$states")"
  show_logs
  exit 1
fi
states=$(final_states "$merge") || { show_logs; exit 1; }
reason=$(squeue --noheader --states=all --jobs="$merge" --format=%r)
if [ "$states" = COMPLETED ] || [ -e "$dir/flaky.json" ] || ! grep -q Dependency <<<"$reason"; then
  echo "FAIL: after a failed task the merge job ended as $states ($reason)"
  show_logs
  exit 1
fi
read -r array merge < <("$cluster/slurm-study.sh" --only 2 "$shards" "$dir/flaky-shards" \
  "${study[@]}" -- --json --output "$dir/flaky.json")
states=$(final_states "$merge") || { show_logs; exit 1; }
if [ "$states" != COMPLETED ]; then
  echo "FAIL: the merge after --only 2 ended as $states"
  show_logs
  exit 1
fi
"$same_study" "$dir/whole.json" "$dir/flaky.json" \
  || { echo "FAIL: the study completed with --only is not the whole study's result"; exit 1; }
echo "slurm-study.sh: the merged shards are the whole study's result; a failed one recovers"
