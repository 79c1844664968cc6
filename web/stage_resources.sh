#!/usr/bin/env bash
# Copies the resource tree into the browser build's staging folder as the page ships it: PNGs
# reduced to a palette where that looks the same (pngquant, kept as they are when it would
# not), the music and the longer effects as Ogg Vorbis (a tenth to a third of their WAV; the page
# decodes them with stb_vorbis, the desktop would with libsndfile).
# Usage: stage_resources.sh RESOURCES_DIR OUT_DIR STAMP_FILE
set -euo pipefail
src="$1" out="$2" stamp="$3"
rm -rf "$out.new"
mkdir -p "$out.new"
cp -r "$src/." "$out.new/"
# The page's icons are served beside it and the desktop's icon is not the game's: not packed.
rm -rf "$out.new/Web" "$out.new/Icons"
# The plain texture swatches are drawn for the desktop's tools; no screen of the game shows them.
rm -f "$out.new"/UI/Icon_*.png
# Data files without the indentation that makes them readable in the source tree.
find "$out.new" -name '*.json' -print0 | xargs -0 -r python3 -c '
import json, sys
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, separators=(",", ":"), ensure_ascii=False)
'
# The choice tiles are small and seen for a moment: 32 colours each look the same there.
find "$out.new/UI/Looks" -name '*.png' -print0 2>/dev/null |
  xargs -0 -r -n 8 pngquant --force --ext .png --skip-if-larger 32 --speed 1 --strip 2>/dev/null || true
find "$out.new" -name '*.png' -print0 |
  xargs -0 -r -n 8 pngquant --force --ext .png --skip-if-larger --quality=80-98 --speed 1 --strip 2>/dev/null || true
# Sounds as Ogg Vorbis where that is much smaller (the music, the longer effects); the shortest
# effects stay WAV, as the codec's own tables would outweigh them.
for wav in "$out.new"/Sounds/*.wav; do
  [ -f "$wav" ] || continue
  ogg="${wav%.wav}.ogg"
  oggenc -Q -q 3 -o "$ogg" "$wav"
  if [ $(($(stat -c %s "$ogg") * 10)) -lt $(($(stat -c %s "$wav") * 6)) ]; then
    rm -f "$wav"
  else
    rm -f "$ogg"
  fi
done
rm -rf "$out"
mv "$out.new" "$out"
touch "$stamp"
