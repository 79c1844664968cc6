#!/usr/bin/env bash
# Regenerates the measured part of docs/ECONOMY.md (between its table markers) from
# `tinttown simulate`: the built-in player plays 50 levels headless under every profile
# (passer, collector, upgrader, night) on each of the seeds 1 to 10, each run on a fresh
# temporary data dir. It writes the targets with what the seeds measured against each, the
# first upgrades' paybacks, and seed 1's curve, one table per profile.
#   bash scripts/economy.sh              seeds 1 to 10, 50 levels
#   SEEDS="1 2" bash scripts/economy.sh  other seeds (the first one's curve is written)
#   LEVELS=60 bash scripts/economy.sh    more levels
#   TINTTOWN_BIN=path/to/tinttown        another build of the program (default build/app/tinttown)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${TINTTOWN_BIN:-build/app/tinttown}"
[ -x "$bin" ] || bash scripts/build.sh
seeds="${SEEDS:-1 2 3 4 5 6 7 8 9 10}"
levels="${LEVELS:-50}"
doc=docs/ECONOMY.md
begin='<!-- economy-table:begin -->'
end='<!-- economy-table:end -->'

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for seed in $seeds; do
  if ! "$bin" simulate --levels "$levels" --seed "$seed" --csv "$work/seed$seed.csv" >/dev/null 2>"$work/err.txt"; then
    echo "economy: the simulation of seed $seed did not finish:" >&2
    cat "$work/err.txt" >&2
    exit 1
  fi
done
first="${seeds%% *}"
houses="$(grep -o '"housesCount": [0-9]*' resources/Scenes/Main.json | head -n 1 | grep -o '[0-9]*$')"
vault="$(grep -o '"fullRechargeTimeInSeconds": [0-9.]*' resources/Scenes/Main.json | head -n 1 | grep -o '[0-9.]*$')"
start="$(grep -o '"StartingValue": [0-9.]*' resources/Consumables/Coins.json | head -n 1 | grep -o '[0-9.]*$')"

{
  printf 'Measured by `bash scripts/economy.sh`: %s levels on seeds %s, %s house templates, vault time %s s, starting coins %s.\n\n' \
    "$levels" "$(echo "$seeds" | tr ' ' ',' | sed 's/,/, /g')" "$houses" "$vault" "$start"

  # The targets, each with the range the seeds measured (every CSV row: profile, then its columns).
  echo '| Target | Measured (worst over the seeds) |'
  echo '|---|---|'
  cat "$work"/seed*.csv | awk -F, '
    $1 == "profile" { for (i = 1; i <= NF; i++) col[$i] = i; next }
    {
      p = $1; l = $col["level"] + 0; seed = FILENAME
      wait = $col["waiting_s"] + 0; longest = $col["longest_wait_s"] + 0
      if (l == 1) run++
      if (l <= 3 && p != "upgrader" && wait > early) early = wait
      if (p == "passer" && l >= 4 && $col["share_at_dearest"] + 0 > share) { share = $col["share_at_dearest"] + 0; shareAt = l }
      if (p == "collector" && l >= 2 && l <= 25) {
        total[run] += wait
        if (longest > longestAll) { longestAll = longest; longestAt = l }
      }
      if (p == "night") { if (wait > nightWait) nightWait = wait
        if (l >= 2 && $col["collected"] + 0 < street[run] - (l - 1)) nightShort++
        street[run] += $col["reward"] }
      if ((p == "passer" || p == "collector" || p == "upgrader") && l >= 5) {
        r = $col["coins_before"] / $col["dearest_path"]
        if (r > ratio[p]) { ratio[p] = r; ratioAt[p] = l }
      }
      if (p == "passer" && l == 1) firstPath = $col["dearest_path"]
      if (p == "passer") lastPath = $col["dearest_path"]
    }
    END {
      lo = 1e9; hi = 0
      for (k in total) { if (total[k] < lo) lo = total[k]; if (total[k] > hi) hi = total[k] }
      printf "| Levels 1 to 3: nobody waits, whatever they buy | longest wait %g s (passer, collector, night; the upgrader spends on the street first) |\n", early
      printf "| From level 4 a passer affords the dearest choice on at most half the objects, and finishes with the free ones | at most %.0f%% of the objects (level %d); every level completed |\n", share * 100, shareAt
      printf "| A collector who plays on waits 1 to 10 minutes over levels 2 to 25, no single wait over 90 s | %.1f to %.1f minutes; longest single wait %.0f s (level %d) |\n", lo / 60, hi / 60, longestAll, longestAt
      printf "| The night player never waits and collects every lot | longest wait %g s; %d visits collected less than the full street |\n", nightWait, nightShort
      printf "| Levels 5 to 50 start under 3 times their dearest path (passer, collector, upgrader) | passer %.2f (level %d), collector %.2f (level %d), upgrader %.2f (level %d) |\n", ratio["passer"], ratioAt["passer"], ratio["collector"], ratioAt["collector"], ratio["upgrader"], ratioAt["upgrader"]
      printf "| House_49 costs at least 5 times House_0 (dearest paths) | %d against %d: %.1f times |\n", lastPath, firstPath, lastPath / firstPath
    }'
  echo

  # Upgrades: the city formula (100 x lot index + 10 x upgrade index + 10 coins, +50 value each),
  # paying back in cost x vault time / 50 seconds.
  echo "Upgrade paybacks (cost x $vault s / 50), the first three upgrades of the first lots:"
  echo
  echo '| Lot | 1st upgrade | Payback | 2nd upgrade | Payback | 3rd upgrade | Payback |'
  echo '|---:|---:|---:|---:|---:|---:|---:|'
  awk -v t="$vault" 'BEGIN {
    for (h = 0; h < 8; h++) {
      line = sprintf("| %d", h + 1)
      for (n = 0; n < 3; n++) { cost = 100 * h + 10 * n + 10; line = line sprintf(" | %d | %.0f min", cost, cost * t / 50 / 60) }
      print line " |"
    }
  }'
  echo

  # Seed 1's curve, one table per profile.
  awk -F, -v seed="$first" '
    $1 == "profile" { for (i = 1; i <= NF; i++) col[$i] = i; next }
    $1 != profile {
      profile = $1
      printf "**%s** (seed %s)\n\n", profile, seed
      print "| Level | Dearest path | Coins before | Spent | At dearest | Reward | Collected | Upgrades | Income / min | Waiting (s) | Longest (s) |"
      print "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    }
    { printf "| %s | %s | %s | %s | %.0f%% | %s | %s | %s | %s | %.0f | %.0f |\n", $col["level"], $col["dearest_path"],
        $col["coins_before"], $col["spent"], $col["share_at_dearest"] * 100, $col["reward"], $col["collected"],
        $col["upgrades"], $col["income_per_min"], $col["waiting_s"], $col["longest_wait_s"] }
    $col["level"] + 0 == last { print "" }
  ' last="$levels" "$work/seed$first.csv"
} >"$work/table.md"

[ -f "$doc" ] || printf '%s\n%s\n' "$begin" "$end" >"$doc"
grep -qF "$begin" "$doc" && grep -qF "$end" "$doc" || { echo "economy: $doc has no table markers" >&2; exit 1; }
awk -v begin="$begin" -v end="$end" -v table="$work/table.md" '
  $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
  $0 == end { skip = 0 }
  !skip { print }' "$doc" >"$work/doc.md"
mv "$work/doc.md" "$doc"
echo "economy: wrote $levels levels of seeds $seeds into $doc"
