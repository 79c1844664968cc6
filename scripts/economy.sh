#!/usr/bin/env bash
# Plays levels 1 to 20 with the built-in player, headless, on a fresh temporary data dir, and
# writes the curve of the economy into docs/ECONOMY.md between its table markers: per level the
# coins spent on choices, the house reward, the city income collected on the visit after it, the
# upgrades bought there, the balance when the next level starts and the game time. The numbers
# come from the program's own log ("coins -80 -> 420" per balance change, the
# level events) and the player's report line per level.
#   bash scripts/economy.sh            seed 1 (the table in docs/ECONOMY.md)
#   SEED=3 bash scripts/economy.sh     another seed
#   TINTTOWN_BIN=path/to/tinttown      another build of the program (default build/app/tinttown)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${TINTTOWN_BIN:-build/app/tinttown}"
[ -x "$bin" ] || bash scripts/build.sh
seed="${SEED:-1}"
levels=20
doc=docs/ECONOMY.md
begin='<!-- economy-table:begin -->'
end='<!-- economy-table:end -->'

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! "$bin" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$work/data" \
    >"$work/report.txt" 2>"$work/log.txt"; then
  echo "economy: the built-in player did not finish $levels levels:" >&2
  tail -n 3 "$work/report.txt" "$work/log.txt" >&2
  exit 1
fi
houses="$(grep -o '"housesCount": [0-9]*' resources/Scenes/Main.json | head -n 1 | grep -o '[0-9]*$')"
vault="$(grep -o '"fullRechargeTimeInSeconds": [0-9.]*' resources/Scenes/Main.json | head -n 1 | grep -o '[0-9.]*$')"

# Per level: "spent" = purchases between its start and its completion; after the completion the
# first gain is the house reward, later gains are collected vaults and deductions are upgrades.
awk -v houses="$houses" -v seed="$seed" -v vault="$vault" '
  FNR == NR {
    if (match($0, /^level [0-9]+ complete: coins [-0-9.]+, [0-9.]+ s$/)) {
      split($0, w, " "); t[w[2]] = w[6]
    }
    next
  }
  /LogEvent LevelStarted: / { n = $NF; sub(/<.*/, "", n); phase = "paint"; next }
  /LogEvent LevelComplete: / { phase = "reward"; next }
  /^\[info\] coins [-+][0-9.]+ -> [-0-9.]+$/ {
    change = $3 + 0
    balance[n] = $NF
    if (phase == "paint") { if (change < 0) spent[n] -= change }
    else if (phase == "reward" && change > 0) { reward[n] += change; phase = "city" }
    else if (phase == "city") { if (change > 0) income[n] += change; else upgrades[n] -= change }
    if (start == "") start = balance[n] - change
  }
  END {
    printf "Seed %s, %s house templates, vault time %s s, starting coins %s.\n\n", seed, houses, vault, start
    print "| Level | House | Spent on choices | Reward | City income | Upgrades | Coins after the visit | Game time (s) |"
    print "|---:|---|---:|---:|---:|---:|---:|---:|"
    for (i = 1; i in t; ++i)
      printf "| %d | House_%d | %d | %d | %d | %d | %s | %s |\n", i, (i - 1) % houses, spent[i], reward[i],
             income[i], upgrades[i], balance[i], t[i]
  }' "$work/report.txt" "$work/log.txt" >"$work/table.md"

[ -f "$doc" ] || printf '%s\n%s\n' "$begin" "$end" >"$doc"
grep -qF "$begin" "$doc" && grep -qF "$end" "$doc" || { echo "economy: $doc has no table markers" >&2; exit 1; }
awk -v begin="$begin" -v end="$end" -v table="$work/table.md" '
  $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
  $0 == end { skip = 0 }
  !skip { print }' "$doc" >"$work/doc.md"
mv "$work/doc.md" "$doc"
echo "economy: wrote the table of $levels levels into $doc"
