#!/usr/bin/env bash
# Submits the content build to a Slurm cluster: the shards of `content/build.sh --shards N` as
# one array job (task K runs shard K), then a pack job that runs once every task has succeeded.
# Run it on a login node in a checkout that the compute nodes see at the same path. Shards that
# are complete already are not submitted again, so after a failed task the same command resumes.
#
#   content/slurm.sh --shards N [--dry-run] [-- SBATCH_OPTION...]
#
# --dry-run prints the sbatch commands instead of submitting them. Options after -- go to both
# sbatch commands (e.g. --partition=long --cpus-per-task=16 --time=2:00:00); each task's
# generate run uses the task's CPUs. SEED, BUILDS, PLAYS, THREADS, SHEET, PACKS, WORK and
# CREATOR are read as content/build.sh reads them and passed on to the pack job.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  sed -n '7p' "$0" | sed 's/^# *//' >&2
  exit "${1:-2}"
}
shards='' dry=0 extra=()
while (($#)); do
  case $1 in
    --shards) (($# > 1)) || usage; shards=$2; shift 2 ;;
    --dry-run) dry=1; shift ;;
    --) shift; extra=("$@"); break ;;
    -h | --help) usage 0 ;;
    *) echo "content/slurm.sh: unknown argument '$1'" >&2; usage ;;
  esac
done
if ! [[ $shards =~ ^[0-9]+$ ]] || ((shards == 0)); then
  echo "content/slurm.sh: --shards N is required (N at least 1)" >&2
  exit 2
fi

if ((!dry)) && ! command -v sbatch >/dev/null; then
  echo "content/slurm.sh: no sbatch here (run it on a Slurm login node, or give --dry-run)" >&2
  exit 2
fi

todo=() dir='' pack=''
while read -r what rest; do
  case $what in
    todo) read -ra todo <<<"$rest" ;;
    dir) dir=$rest ;;
    pack) pack=$rest ;;
  esac
done < <(bash "$repo/content/build.sh" --shards "$shards" --prepare-only)
[[ -n $dir && -n $pack ]] || { echo "content/slurm.sh: content/build.sh --prepare-only failed" >&2; exit 1; }

# The whole range when every shard runs; otherwise only the shards still to do.
array=
if ((${#todo[@]})); then
  if ((${#todo[@]} == shards)); then
    array=0-$((shards - 1))
  else
    array=$(IFS=,; echo "${todo[*]}")
  fi
fi

tasks=(sbatch --parsable --job-name=lumora-shards "--array=$array" "--output=$dir/slurm-%A_%a.out" "${extra[@]}"
  --wrap "exec bash $(printf %q "$dir")/\"\$SLURM_ARRAY_TASK_ID.sh\"")
after=()
packs=(sbatch --parsable --job-name=lumora-pack "--output=$dir/slurm-pack-%j.out" "${extra[@]}")

# A word as a shell reads it back: bare when plain, else in single quotes.
quote() {
  local out=() word
  for word; do
    if [[ $word =~ ^[A-Za-z0-9_./=:%,+@-]+$ ]]; then
      out+=("$word")
    else
      out+=("'${word//\'/\'\\\'\'}'")
    fi
  done
  echo "${out[*]}"
}

if ((dry)); then
  if [[ -n $array ]]; then
    quote "${tasks[@]}"
    after=("--dependency=afterok:ARRAY_JOB_ID")
  fi
  quote "${packs[@]}" "${after[@]}" --wrap "$pack"
  exit 0
fi

if [[ -n $array ]]; then
  job=$("${tasks[@]}")
  job=${job%%;*}
  echo "content/slurm.sh: shards ${todo[*]} submitted as array job $job" >&2
  after=("--dependency=afterok:$job")
fi
job=$("${packs[@]}" "${after[@]}" --wrap "$pack")
echo "content/slurm.sh: pack job ${job%%;*} submitted; it writes $(printf %q "$dir")/slurm-pack-${job%%;*}.out" >&2
