#!/usr/bin/env bash
# Rebuilds the game's level packs (assets/Packs) from the specification sheet and the seed:
# imports the hand-written tutorial maps, generates every row, picks one map per row inside its
# target window and writes each pack's star table. Run by hand (all cores; about 17 minutes on 8).
#
#   content/build.sh                         one generate run over the whole sheet
#   content/build.sh --shards N [--hosts F]  the rows split into N shards, run through GNU parallel
#                                            here, or on the hosts of F (an --sshloginfile)
#   content/build.sh --shards N --prepare-only | --pack-only   the halves content/slurm.sh uses
#
# The row with level id L goes to shard L mod N. Each shard is one `generate --rows` run into
# WORK/shards/K; its manifest (row list, seed, builds, plays, hashes of its sheet rows, of the
# creator and of every file written) is written last, so a run that stops half way is resumed
# by the same command: complete shards are kept, the others run again. Every seed is taken from
# SEED and the level id, so the packs are the same bytes for any N.
#
# Environment: SEED, BUILDS (attempts per row), PLAYS (plays per win-rate test), THREADS (workers
# per generate or pack run, 0: one per core), JOBS (shards at a time on each host, default 1),
# SHEET (default content/levels.csv), PACKS (default assets/Packs), WORK (default build/content),
# CREATOR (a built lumora-creator; by default it is built in build/content).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
SEED=${SEED:-20261223}
BUILDS=${BUILDS:-40}
PLAYS=${PLAYS:-1000}
threads_given=${THREADS+set}
THREADS=${THREADS:-${SLURM_CPUS_PER_TASK:-0}}
JOBS=${JOBS:-1}
SHEET=$(realpath -m "${SHEET:-$repo/content/levels.csv}")
PACKS=$(realpath -m "${PACKS:-$repo/assets/Packs}")
WORK=$(realpath -m "${WORK:-$repo/build/content}")

fail() {
  echo "content/build.sh: $1" >&2
  exit "${2:-1}"
}
usage() {
  sed -n '6,9s/^# \{0,1\}//p' "$0" >&2
  exit "${1:-2}"
}

shards=0 hosts='' stage=all
while (($#)); do
  case $1 in
    --shards) (($# > 1)) || usage; shards=$2; shift 2 ;;
    --hosts) (($# > 1)) || usage; hosts=$(realpath -m "$2"); shift 2 ;;
    --prepare-only) stage=prepare; shift ;;
    --pack-only) stage=pack; shift ;;
    -h | --help) usage 0 ;;
    *) echo "content/build.sh: unknown argument '$1'" >&2; usage ;;
  esac
done
[[ $shards =~ ^[0-9]+$ ]] || fail "--shards takes a whole number, not '$shards'" 2
for name in SEED BUILDS PLAYS THREADS JOBS; do
  [[ ${!name} =~ ^[0-9]+$ ]] || fail "$name must be a whole number, not '${!name}'" 2
done
((shards > 0)) || [[ $stage == all && -z $hosts ]] || fail "--hosts, --prepare-only and --pack-only need --shards N" 2
[[ -z $hosts || -f $hosts ]] || fail "no hosts file $hosts" 2
[[ -f $SHEET ]] || fail "no sheet $SHEET" 2

creator=${CREATOR:-}
if [[ -z $creator ]]; then
  build=$repo/build/content
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_GAME=OFF -DLUMORA_TESTS=OFF >/dev/null
  cmake --build "$build" --target lumora-creator >/dev/null
  creator=$build/apps/lumora-creator/lumora-creator
fi
creator=$(realpath -m "$creator")
[[ -x $creator ]] || fail "no creator at $creator" 2

# The tutorials first (pack needs every map no row builds), then one map per row and the stars.
pack() {
  local tool=$1 sheet=$2 from=$3
  rm -rf "$PACKS"
  mkdir -p "$PACKS/1"
  "$tool" import "$repo/content/tutorial/pack1_map1.json" "$PACKS/1/1"
  "$tool" import "$repo/content/tutorial/pack1_map2.json" "$PACKS/1/2"
  "$tool" pack "$sheet" --from "$from" --out "$PACKS" --plays "$PLAYS" --seed "$SEED" --threads "$THREADS"
}

if ((shards == 0)); then
  generated=$WORK/generated
  rm -rf "$generated"
  mkdir -p "$WORK"
  "$creator" generate "$SHEET" --out "$generated" --builds "$BUILDS" --plays "$PLAYS" --seed "$SEED" \
    --threads "$THREADS" --no-thumbnails >"$WORK/generate.log"
  pack "$creator" "$SHEET" "$generated"
  exit 0
fi

# The shards' folder holds what every host needs: the sheet, the creator and one script per
# shard, which is all a job reads, so it runs the same here, over ssh or as a Slurm task.
dir=$WORK/shards
mkdir -p "$dir"
put() {
  cmp -s "$1" "$2" && return
  cp "$1" "$2.tmp"
  mv -f "$2.tmp" "$2"
}
put "$SHEET" "$dir/sheet.csv"
put "$creator" "$dir/lumora-creator"
# The game's settings travel with the creator, which finds them in the assets folder beside it.
mkdir -p "$dir/assets/Config"
put "$repo/assets/Config/GameConfig.json" "$dir/assets/Config/GameConfig.json"

# The creator reads the sheet (quoted cells may hold commas and line breaks) and prints one row a
# line: its level id, a tab and its cells; a bad row stops the build with the creator's message.
declare -A rows key text
listing=$("$dir/lumora-creator" rows "$dir/sheet.csv") || fail "the sheet cannot be split into shards" 2
while IFS= read -r entry; do
  id=${entry%%$'\t'*}
  k=$((id % shards))
  rows[$k]+=${rows[$k]:+,}$id
  text[$k]+=$entry$'\n'
done <<<"$listing"

creator_hash=$(cat "$dir/lumora-creator" "$dir/assets/Config/GameConfig.json" | sha256sum | cut -d' ' -f1)
plan=()
for ((k = 0; k < shards; ++k)); do
  [[ -n ${rows[$k]:-} ]] || continue
  plan+=("$k")
  sheet_hash=$(printf '%s' "${text[$k]}" | sha256sum | cut -d' ' -f1)
  key[$k]=$(printf 'rows %s\nseed %s\nbuilds %s\nplays %s\nsheet %s\ncreator %s' "${rows[$k]}" "$SEED" "$BUILDS" \
    "$PLAYS" "$sheet_hash" "$creator_hash")
  cat >"$dir/$k.sh.tmp" <<EOF
#!/usr/bin/env bash
# Shard $k of $shards of the content build, written by content/build.sh: generates its rows into
# $k/maps and then writes $k/manifest, which marks the shard complete.
set -euo pipefail
cd "\$(dirname "\$0")"
rm -rf $k
mkdir $k
./lumora-creator generate sheet.csv --rows ${rows[$k]} --out $k/maps --builds $BUILDS --plays $PLAYS --seed $SEED \\
  --threads "\${THREADS:-\${SLURM_CPUS_PER_TASK:-$THREADS}}" --no-thumbnails >$k/generate.log
cd $k
{
  cat <<'KEY'
${key[$k]}
KEY
  find maps -type f | LC_ALL=C sort | xargs -r -d '\n' sha256sum
} >manifest.tmp
mv manifest.tmp manifest
EOF
  mv -f "$dir/$k.sh.tmp" "$dir/$k.sh"
done
((${#plan[@]})) || fail "$SHEET has no rows" 2

# Complete: the manifest names this shard's rows, seed and settings, and exactly the files there.
complete() {
  local k=$1 manifest=$dir/$1/manifest listed found
  [[ -f $manifest ]] || return 1
  [[ "$(head -n 6 "$manifest")" == "${key[$k]}" ]] || return 1
  listed=$(tail -n +7 "$manifest" | cut -c67-)
  found=$(cd "$dir/$k" && find maps -type f 2>/dev/null | LC_ALL=C sort)
  [[ $listed == "$found" ]] || return 1
  [[ -z $listed ]] || (cd "$dir/$k" && tail -n +7 manifest | sha256sum --check --quiet --strict >/dev/null 2>&1)
}
todo=()
for k in "${plan[@]}"; do complete "$k" || todo+=("$k"); done

if [[ $stage == prepare ]]; then
  # What content/slurm.sh submits: the shards to run, their folder and the pack step's command.
  echo "todo ${todo[*]}"
  echo "dir $dir"
  settings=(SEED="$SEED" BUILDS="$BUILDS" PLAYS="$PLAYS" SHEET="$SHEET" PACKS="$PACKS" WORK="$WORK")
  settings+=(CREATOR="$dir/lumora-creator")
  [[ -z $threads_given ]] || settings+=(THREADS="$THREADS")
  printf 'pack cd %q && env' "$repo"
  printf ' %q' "${settings[@]}" bash content/build.sh --shards "$shards" --pack-only
  echo
  exit 0
fi

if [[ $stage == all ]] && ((${#todo[@]})); then
  echo "content/build.sh: ${#todo[@]} of ${#plan[@]} shards to run (${todo[*]}); the others are complete" >&2
  for k in "${todo[@]}"; do rm -rf "${dir:?}/$k"; done
  run=(parallel --jobs "$JOBS")
  if [[ -n $hosts ]]; then
    # Jobs run in the same folder relative to the home folder on every host; the returned shard
    # folders stay there too (GNU parallel cleans up files, not folders).
    run+=(--sshloginfile "$hosts" --workdir . --basefile lumora-creator --basefile sheet.csv)
    run+=(--basefile assets/Config/GameConfig.json)
    run+=(--transferfile {}.sh --return {} --cleanup)
  fi
  (cd "$dir" && "${run[@]}" bash {}.sh ::: "${todo[@]}") || true
fi

missing=()
for k in "${plan[@]}"; do complete "$k" || missing+=("$k"); done
if ((${#missing[@]})); then
  hint="run the same command again to resume: complete shards are kept"
  [[ $stage == all ]] || hint="run them first"
  fail "shards ${missing[*]} of $shards are not complete; $hint"
fi

# A row's maps come from the one shard that builds it, so no row can get files from two shards.
merged=$WORK/merged
rm -rf "$merged"
mkdir -p "$merged"
declare -A owner
for k in "${plan[@]}"; do
  IFS=, read -ra ids <<<"${rows[$k]}"
  for id in "${ids[@]}"; do owner[$id]=$k; done
done
for k in "${plan[@]}"; do
  for folder in "$dir/$k/maps"/*; do
    [[ -e $folder ]] || continue
    id=${folder##*/}
    if [[ ${owner[$id]:-} != "$k" ]]; then
      fail "shard $k holds files for row $id, which ${owner[$id]:+shard ${owner[$id]} builds}${owner[$id]:-is not in the sheet}; nothing packed"
    fi
    ln -s "../shards/$k/maps/$id" "$merged/$id"
  done
done
pack "$dir/lumora-creator" "$dir/sheet.csv" "$merged"
