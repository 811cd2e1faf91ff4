#!/usr/bin/env bash
# The sharded content build gives the packs of one unsharded run, byte for byte: with 1, 2 and 3
# shards through GNU parallel here, on two hosts (a stand-in ssh that runs each "host" in its own
# folder, so files really travel by rsync), and as a Slurm array (a stand-in sbatch that runs the
# submitted jobs in order). Also: a stopped run resumes with its complete shards kept, and files
# of a row in a shard that does not build it stop the merge.
# Usage: ContentShardsTest.sh LUMORA_CREATOR
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumora_shards.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home CREATOR=$1 SHEET=$tmp/levels.csv SEED=7 BUILDS=6 PLAYS=30 THREADS=2
mkdir -p "$HOME"
failures=0
check() {
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1" >&2; failures=$((failures + 1)); fi
}
build() {
  local work=$1
  shift
  WORK=$work PACKS=$work/packs bash "$repo/content/build.sh" "$@" >"$work.log" 2>&1 || {
    tail -n 20 "$work.log" >&2
    return 1
  }
}
fails() { ! "$@" 2>/dev/null; }
same() { diff -r "$tmp/plain/packs" "$1/packs" >&2; }

# Pack 1 after the two tutorials: rows that give maps in their window with a few builds. A note
# as a spreadsheet writes it (quoted, with a comma and a line break) must not split its row.
cat >"$SHEET" <<'EOF'
lvId,pack,mode,objective,map,note,width,height,layers,blockers,powerups,amount,winRate,symmetry,fill,oddPriority,star1,star2,star3,reward
103,1,0,,3,,4,4,2,,,14,99,1,70,0,0,0,0,0
104,1,0,[0_2_1x1],4,,5,6,2,,,24,96,1,70,0,0,0,0,0
105,1,0,[1_2_1x1],5,"rabbits, then
106",5,6,2,,,24,96,1,70,0,0,0,0,0
106,1,0,,6,,5,5,2,,,20,95,1,70,0,0,0,0,0
107,1,0,,7,,5,5,2,,,20,95,2,70,0,0,0,0,0
EOF

build "$tmp/plain"
check "the unsharded run packs every row" test -f "$tmp/plain/packs/1/7" -a -f "$tmp/plain/packs/1/star"
for n in 1 2 3; do
  build "$tmp/s$n" --shards "$n"
  check "$n shards give the same packs" same "$tmp/s$n"
done

cp "$SHEET" "$tmp/good.csv"
sed -i 's/^107,1,0,,7,,5,5,2/107,1,0,,7,,5,x,2/' "$SHEET"
check "a bad row stops a sharded build" fails build "$tmp/bad" --shards 2
check "the refusal names the row's line and cell" grep -q "line 7, cell 7 (height)" "$tmp/bad.log"
cp "$tmp/good.csv" "$SHEET"

# Resume: shard 0 complete (kept), shard 1 stopped before its manifest, shard 2 with a damaged map.
s3=$tmp/s3/shards
touch "$s3/0/kept" "$s3/2/kept"
rm "$s3/1/manifest"
: >"$(find "$s3/2/maps" -type f | head -n 1)"
build "$tmp/s3" --shards 3
check "a resumed run gives the same packs" same "$tmp/s3"
check "a resumed run keeps the complete shard" test -f "$s3/0/kept"
check "a resumed run redoes the damaged shard" test ! -e "$s3/2/kept"
check "a resumed run redoes the stopped shard" test -f "$s3/1/manifest"
touch "$s3/0/kept"
SEED=8 build "$tmp/s3" --shards 3
check "another seed redoes every shard" test ! -e "$s3/0/kept"

# A shard holding a row that another shard builds (its manifest made to match) stops the merge.
s2=$tmp/s2/shards
cp -r "$s2/1/maps/105" "$s2/0/maps/105"
(cd "$s2/0" && head -n 6 manifest >m && find maps -type f | LC_ALL=C sort | xargs sha256sum >>m && mv m manifest)
check "a row in two shards is refused" fails build "$tmp/s2" --shards 2 --pack-only
check "the refusal names the row and its shards" grep -q "shard 0 holds files for row 105, which shard 1 builds" \
  "$tmp/s2.log"

# Two hosts. Jobs run in the same folder relative to the home folder, so the build lives there. The
# stand-in sets HOME and SHELL as sshd does: GNU parallel runs the job with the remote SHELL.
cat >"$tmp/ssh" <<EOF
#!/usr/bin/env bash
while [[ \$1 == -* ]]; do case \$1 in -[oplieFJ]) shift 2 ;; *) shift ;; esac; done
host=\$1
shift
[[ \${1-} == -- ]] && shift
mkdir -p "$tmp/hosts/\$host"
cd "$tmp/hosts/\$host" && HOME=\$PWD SHELL=/bin/bash exec bash -c "\$*"
EOF
chmod +x "$tmp/ssh"
printf '%s\n' "$tmp/ssh hostA" "$tmp/ssh hostB" >"$tmp/hostfile"
build "$HOME/remote" --shards 3 --hosts "$tmp/hostfile"
check "shards on two hosts give the same packs" same "$HOME/remote"
check "both hosts ran shards" test -d "$tmp/hosts/hostA/remote/shards" -a -d "$tmp/hosts/hostB/remote/shards"

# Slurm: the stand-in runs every task of an array job, then the pack job, as sbatch would.
mkdir -p "$tmp/bin"
cat >"$tmp/bin/sbatch" <<EOF
#!/usr/bin/env bash
echo "\$*" >>"$tmp/sbatch.log"
array= wrap=
while ((\$#)); do
  case \$1 in
    --array=*) array=\${1#--array=} ;;
    --wrap) wrap=\$2; shift ;;
  esac
  shift
done
for range in \${array//,/ }; do
  for ((i = \${range%-*}; i <= \${range#*-}; ++i)); do SLURM_ARRAY_TASK_ID=\$i sh -c "\$wrap" >/dev/null 2>&1; done
done
[[ -n \$array ]] || sh -c "\$wrap" >/dev/null 2>&1
echo 4242
EOF
chmod +x "$tmp/bin/sbatch"
slurm() { PATH=$tmp/bin:$PATH WORK=$tmp/slurm PACKS=$tmp/slurm/packs bash "$repo/content/slurm.sh" "$@" 2>&1; }
slurm --shards 3 -- --partition=short >"$tmp/slurm.log"
check "a Slurm array gives the same packs" same "$tmp/slurm"
check "the array job covers every shard" grep -q -- "--array=0-2 .*--partition=short" "$tmp/sbatch.log"
check "the pack job waits for the array" grep -q -- "--dependency=afterok:4242 .*--pack-only" "$tmp/sbatch.log"
rm "$tmp/slurm/shards/2/manifest"
slurm --shards 3 --dry-run >"$tmp/dry.log"
check "a dry run submits only the shard left" grep -q -- "--array=2 " "$tmp/dry.log"
check "a dry run calls no sbatch" test "$(wc -l <"$tmp/sbatch.log")" -eq 2

((failures == 0)) || {
  echo "$failures checks failed; logs:" >&2
  tail -n 5 "$tmp"/*.log >&2
  exit 1
}
