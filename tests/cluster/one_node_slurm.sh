#!/usr/bin/env bash
# A private Slurm cluster of one node on this machine, for the tests (and for trying the
# cluster recipes by hand). Everything it needs lives in one folder: its own MUNGE key and
# daemon, the configuration, state, spool, logs and pid files. It listens on two free ports
# of 127.0.0.1 and leaves any other Slurm or MUNGE on the machine alone. Needs root.
#
#   one_node_slurm.sh start DIR   DIR must be a new or empty folder; on success prints
#                                 "export SLURM_CONF=DIR/slurm.conf" (every client command
#                                 needs it) once the node takes jobs
#   one_node_slurm.sh stop DIR    stops the three daemons started in DIR, by their process
#                                 ids; safe to call more than once, or after a failed start
#
# The daemons run in the foreground of background processes (-D, -F), so their ids are known
# from the start; they are written to DIR/pids. No cgroups: processes are tracked through
# /proc and jobs are not confined.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$2

# A port of 127.0.0.1 that nothing listens on, in a range of its own so that the two the
# cluster takes differ.
free_port() {
  local low=$1 port
  for _ in $(seq 1 200); do
    port=$((low + RANDOM % 4000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "one_node_slurm: no free port found from $low" >&2
  return 1
}

# Ends the daemons of the given names at once and waits for them, 10 s at most before
# killing them outright.
end_daemons() {
  local pids_file="$dir/pids" name pid
  local -a pids=()
  for name in "$@"; do
    pid=$(sed -n "s/^$name //p" "$pids_file")
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && pids+=("$pid")
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "one_node_slurm: process $pid did not stop within 10 s; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done
}

stop() {
  [ -f "$dir/pids" ] || return 0
  # The Slurm daemons (each takes about 2 s to end), then MUNGE, which they talk to.
  end_daemons slurmd slurmctld
  end_daemons munged
  rm -f "$dir/pids"
}

# Starts a daemon in the background and records its id.
launch() {
  local name=$1
  shift
  "$@" >"$dir/log/$name.out" 2>&1 </dev/null &
  echo "$name $!" >>"$dir/pids"
}

fail() {
  echo "one_node_slurm: $*" >&2
  local log
  for log in "$dir"/log/*; do
    [ -s "$log" ] || continue
    echo "---- $log (last lines)" >&2
    tail -n 20 "$log" >&2
  done
  stop
  exit 1
}

start() {
  [ "$(id -u)" -eq 0 ] || { echo "one_node_slurm: needs root" >&2; exit 1; }
  local tool
  for tool in munged mungekey slurmctld slurmd sinfo; do
    command -v "$tool" >/dev/null 2>&1 \
      || { echo "one_node_slurm: $tool not installed" >&2; exit 1; }
  done
  mkdir -p "$dir"
  [ -z "$(ls -A "$dir")" ] || { echo "one_node_slurm: $dir is not empty" >&2; exit 1; }
  dir=$(cd "$dir" && pwd)
  umask 022
  # MUNGE refuses a socket folder that others can write to, and others must be able to
  # reach the socket through every folder above it.
  chmod 711 "$dir"
  mkdir -m 711 "$dir/munge"
  mkdir -p "$dir/state" "$dir/spool" "$dir/log" "$dir/jobs"
  chmod 1777 "$dir/jobs"

  mungekey --create --keyfile="$dir/munge/munge.key" >/dev/null 2>&1 \
    || fail "mungekey could not create a key"
  local socket="$dir/munge/munge.socket"
  launch munged munged --foreground --force --socket="$socket" \
    --key-file="$dir/munge/munge.key" --log-file="$dir/log/munged.log" \
    --pid-file="$dir/munge/munged.pid" --seed-file="$dir/munge/munged.seed"
  for _ in $(seq 1 100); do
    [ -S "$socket" ] && break
    sleep 0.1
  done
  [ -S "$socket" ] || fail "munged did not open its socket"

  local node ctld_port node_port cpus
  node=$(hostname -s)
  cpus=$(nproc)
  ctld_port=$(free_port 21000)
  node_port=$(free_port 26000)
  # Batch jobs are scheduled as soon as they come and as soon as a core frees (by default
  # up to 3 s later), which keeps a test's array of short jobs quick.
  cat >"$dir/slurm.conf" <<EOF
ClusterName=tesselo-test
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$node_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
SlurmctldDebug=info
SlurmdDebug=info
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SwitchType=switch/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MinJobAge=300
MailProg=/bin/true
SchedulerParameters=batch_sched_delay=0
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
  export SLURM_CONF="$dir/slurm.conf"

  launch slurmctld slurmctld -D -f "$SLURM_CONF"
  launch slurmd slurmd -D -f "$SLURM_CONF"

  # Ready when the node is idle: the controller answers and the node has registered.
  local state=
  for _ in $(seq 1 300); do
    state=$(sinfo --noheader --nodes="$node" --format=%t 2>/dev/null || true)
    [ "$state" = idle ] && break
    local name pid
    while read -r name pid; do
      kill -0 "$pid" 2>/dev/null || fail "$name stopped while starting"
    done <"$dir/pids"
    sleep 0.1
  done
  [ "$state" = idle ] || fail "the node did not become idle within 30 s (state: '${state:-none}')"
  echo "export SLURM_CONF=$SLURM_CONF"
}

case "$action" in
  start) start ;;
  stop)  stop ;;
  *)     usage ;;
esac
