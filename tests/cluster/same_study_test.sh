#!/usr/bin/env bash
# same_study, the comparator the cluster tests rest on, tells a study's result from one that
# differs in any count, null or order, and takes the reals within 1e-12 relative only.
#   same_study_test.sh SAME_STUDY
set -euo pipefail
same_study=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# One row a line, so that sed can change one member of one row.
cat >"$dir/a.json" <<'JSON'
{"seed":7,"study":{"noise":[0,60],"trials":30},"rows":[
{"noiseLevel":0,"count":"known","trials":30,"recognized":30,"rate":1.0,"rateLow":0.8864912,"rateHigh":1.0,"countFound":null,"layoutExact":30,"meanStartError":0.0,"startErrorRuns":30,"meanNsr":0.25,"meanAllNsr":0.0},
{"noiseLevel":60,"count":"unknown","trials":30,"recognized":17,"rate":0.5666666666666667,"rateLow":0.392,"rateHigh":0.726,"countFound":3,"layoutExact":16,"meanStartError":2.7058823529411766,"startErrorRuns":17,"meanNsr":0.3193115702938127,"meanAllNsr":null}
]}
JSON

failures=0
# compare STATUS NAME: a.json against b.json.
compare() {
  local status=$1 name=$2 got=0
  "$same_study" "$dir/a.json" "$dir/b.json" >"$dir/out.txt" 2>&1 || got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAIL $name: exit $got, wanted $status"
    cat "$dir/out.txt"
    failures=$((failures + 1))
  fi
}
# expect STATUS NAME SED-SCRIPT: a.json against itself changed by the sed script.
expect() {
  sed -e "$3" "$dir/a.json" >"$dir/b.json"
  compare "$1" "$2"
}

expect 0 identical                    ''
expect 0 'real within 1e-12'          's/"meanNsr":0.3193115702938127/"meanNsr":0.3193115702938130/'
expect 0 'integer-valued real'        's/"rate":1.0,/"rate":1,/'
expect 1 'real past 1e-12'            's/"meanNsr":0.3193115702938127/"meanNsr":0.3193115702942127/'
expect 1 'real near zero'             's/"meanAllNsr":0.0/"meanAllNsr":1e-300/'
expect 1 'a count'                    's/"recognized":17/"recognized":18/'
expect 1 'the count mode'             '2s/"count":"known"/"count":"unknown"/'
expect 1 'null against a number'      's/"meanAllNsr":null/"meanAllNsr":0.0/'
expect 1 'count found null'           's/"countFound":3/"countFound":null/'
expect 1 'a member missing'           's/"startErrorRuns":17,//'
expect 1 'the seed'                   's/"seed":7/"seed":8/'
expect 1 'the study'                  's/"trials":30}/"trials":31}/'
expect 1 'a row missing'              '3d;2s/},$/}/'
expect 2 'not JSON'                   's/^{"seed"/{"seed"::/'
{ sed -n 1p "$dir/a.json"; sed -n '3s/}$/},/p' "$dir/a.json"
  sed -n '2s/},$/}/p' "$dir/a.json"; sed -n 4p "$dir/a.json"; } >"$dir/b.json"
compare 1 'rows swapped'

# The messages name the member that differs.
sed -e 's/"recognized":17/"recognized":18/' "$dir/a.json" >"$dir/b.json"
"$same_study" "$dir/a.json" "$dir/b.json" >"$dir/out.txt" || true
if ! grep -qx 'rows\[1\]\.recognized: 17 vs 18' "$dir/out.txt"; then
  echo "FAIL message: wanted 'rows[1].recognized: 17 vs 18' in:"
  cat "$dir/out.txt"
  failures=$((failures + 1))
fi

# Agreement is said, not only told by the exit status.
cp "$dir/a.json" "$dir/b.json"
if [ "$("$same_study" "$dir/a.json" "$dir/b.json")" != same ]; then
  echo "FAIL: wanted 'same' for two identical results"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "same_study: every case as expected"
