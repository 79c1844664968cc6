#!/usr/bin/env bash
# Regenerates the tables of docs/ECONOMY.md (between its table markers) from `tinttown simulate`:
# the built-in player plays levels 1 to 20 headless under every profile (passer, collector,
# upgrader, night), each on a fresh temporary data dir, and every level's row is written: game
# time, coins before and after, spending, reward, collected vaults, upgrades, the street's
# income per minute and the time spent waiting for coins.
#   bash scripts/economy.sh            seed 1 (the tables in docs/ECONOMY.md)
#   SEED=3 bash scripts/economy.sh     another seed
#   LEVELS=40 bash scripts/economy.sh  more levels
#   TINTTOWN_BIN=path/to/tinttown      another build of the program (default build/app/tinttown)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${TINTTOWN_BIN:-build/app/tinttown}"
[ -x "$bin" ] || bash scripts/build.sh
seed="${SEED:-1}"
levels="${LEVELS:-20}"
doc=docs/ECONOMY.md
begin='<!-- economy-table:begin -->'
end='<!-- economy-table:end -->'

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! "$bin" simulate --levels "$levels" --seed "$seed" --csv "$work/economy.csv" >"$work/table.txt" 2>"$work/err.txt"; then
  echo "economy: the simulation did not finish:" >&2
  cat "$work/err.txt" >&2
  exit 1
fi
houses="$(grep -o '"housesCount": [0-9]*' resources/Scenes/Main.json | head -n 1 | grep -o '[0-9]*$')"
vault="$(grep -o '"fullRechargeTimeInSeconds": [0-9.]*' resources/Scenes/Main.json | head -n 1 | grep -o '[0-9.]*$')"

# One markdown table per profile, from the CSV rows (profile first, then the columns in order).
awk -F, -v seed="$seed" -v houses="$houses" -v vault="$vault" -v levels="$levels" '
  NR == 1 { next }
  $1 != profile {
    profile = $1
    if (NR > 2) print ""
    if (NR == 2) printf "Seed %s, %s levels, %s house templates, vault time %s s, starting coins %s.\n\n", seed, levels, houses, vault, $4
    printf "**%s**\n\n", profile
    print "| Level | Game time (s) | Coins before | Spent | Reward | Collected | Upgrades | Coins after | Income / min | Waiting (s) |"
    print "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  }
  { printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", $2, $3, $4, $5, $6, $7, $8, $9, $10, $11 }
' "$work/economy.csv" >"$work/table.md"

[ -f "$doc" ] || printf '%s\n%s\n' "$begin" "$end" >"$doc"
grep -qF "$begin" "$doc" && grep -qF "$end" "$doc" || { echo "economy: $doc has no table markers" >&2; exit 1; }
awk -v begin="$begin" -v end="$end" -v table="$work/table.md" '
  $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
  $0 == end { skip = 0 }
  !skip { print }' "$doc" >"$work/doc.md"
mv "$work/doc.md" "$doc"
echo "economy: wrote the tables of $levels levels into $doc"
