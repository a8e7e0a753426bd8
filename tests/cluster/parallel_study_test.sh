#!/usr/bin/env bash
# cluster/parallel-study.sh, through GNU parallel itself: a study run as 5 shards and merged
# gives the result of the same study run whole; a shard that fails fails the script, and
# nothing is merged.
#   parallel_study_test.sh TESSELO_EXPERIMENT SAME_STUDY CLUSTER_DIR
set -euo pipefail
experiment=$1
same_study=$2
cluster=$3

if ! command -v parallel >/dev/null 2>&1; then
  echo "GNU parallel is not installed (scripts/install-deps.sh installs it): skipped"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# GNU parallel's options from the environment stay out of the test.
unset PARALLEL

# Both count modes, three noise levels, all recognized to half: a second or less whole.
study=(--word 3,11,16 --word 5,18,21 --word 2,9,14 --pattern 1 --params 200
       --noise 0,150,300 --trials 60 --count known,unknown --seed 7)
# The same but for a count mode that no shard knows.
bad_study=(--word 3,11,16 --word 5,18,21 --word 2,9,14 --pattern 1 --params 200
           --noise 0,150,300 --trials 60 --count known,sometimes --seed 7)

"$experiment" "${study[@]}" --quiet --json --output "$dir/whole.json"

TESSELO_EXPERIMENT=$experiment \
  "$cluster/parallel-study.sh" 5 "$dir/shards" "${study[@]}" -- --json --output "$dir/merged.json"
for shard in 0 1 2 3 4; do
  [ -s "$dir/shards/shard-$shard.json" ] || { echo "FAIL: no shard $shard"; exit 1; }
done
# The shards started from the plan: 180 trials in blocks of 2, 16 or 17 blocks to a shard.
grep -q '"block":2}' "$dir/shards/shard-0.json" \
  || { echo "FAIL: the shards did not take their trials from the plan"; exit 1; }
"$same_study" "$dir/whole.json" "$dir/merged.json" \
  || { echo "FAIL: the merged shards are not the whole study's result"; exit 1; }

# Shard 2 of 5 fails once: the script stops before the merge and keeps a job log; the same
# command again runs only the shards not done, and the merge is the whole study's result.
cat >"$dir/flaky" <<EOF
#!/usr/bin/env bash
# Notes the shard it runs; fails shard 2/5 while $dir/fail-once is there, once.
shard=
for ((k = 1; k < \$#; k++)); do
  [ "\${!k}" = --shard ] && { next=\$((k + 1)); shard=\${!next}; }
done
echo "\$shard" >>"$dir/runs.log"
if [ "\$shard" = 2/5 ] && [ -e "$dir/fail-once" ]; then rm "$dir/fail-once"; exit 3; fi
exec "$experiment" "\$@"
EOF
chmod +x "$dir/flaky"
touch "$dir/fail-once"
status=0
TESSELO_EXPERIMENT=$dir/flaky PARALLEL="--jobs 1" \
  "$cluster/parallel-study.sh" 5 "$dir/flaky-shards" "${study[@]}" -- --json \
    --output "$dir/flaky.json" >"$dir/flaky.out" 2>&1 || status=$?
if [ "$status" -ne 3 ] || [ -e "$dir/flaky.json" ] || [ ! -s "$dir/flaky-shards/jobs.log" ] \
   || ! grep -q "run the same command again" "$dir/flaky.out"; then
  echo "FAIL: a failed shard: exit $status, wanted 3 with a job log and no result"
  cat "$dir/flaky.out"
  exit 1
fi
TESSELO_EXPERIMENT=$dir/flaky PARALLEL="--jobs 1" \
  "$cluster/parallel-study.sh" 5 "$dir/flaky-shards" "${study[@]}" -- --json \
    --output "$dir/flaky.json"
# One shard at a time: 0, 1 and 2 (failed) ran, 3 and 4 never started; then 2, 3 and 4 (the
# merge, which runs the program too, notes no shard).
shards_run=$(grep . "$dir/runs.log" | tr '\n' ' ')
if [ "$shards_run" != "0/5 1/5 2/5 2/5 3/5 4/5 " ]; then
  echo "FAIL: the shards run, in order, were: $shards_run"
  exit 1
fi
"$same_study" "$dir/whole.json" "$dir/flaky.json" \
  || { echo "FAIL: the resumed study is not the whole study's result"; exit 1; }

# Every shard refuses the study: the script fails and writes no result.
status=0
TESSELO_EXPERIMENT=$experiment \
  "$cluster/parallel-study.sh" 3 "$dir/bad" "${bad_study[@]}" -- --json --output "$dir/bad.json" \
    >"$dir/bad.out" 2>&1 || status=$?
if [ "$status" -eq 0 ] || [ -e "$dir/bad.json" ]; then
  echo "FAIL: a study that cannot run went through the script (exit $status)"
  cat "$dir/bad.out"
  exit 1
fi
echo "parallel-study.sh: the merged shards are the whole study's result"
