#!/usr/bin/env bash
# Runs every benchmark in bench/ on a Release build and a headless session of the game with its
# frame report (home, gallery, level select, a minute of driving level 1), then writes one page,
# build/bench/report.md, with every figure and an SVG plot of the session's frame times.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRUMBCAR_TESTS=OFF \
  -DGRUMBCAR_BENCH=ON >/dev/null
cmake --build build/release
out=build/bench
rm -rf "$out"
mkdir -p "$out/docs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The drawing benches start one renderer a process: each runs once per renderer.
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  runs=("")
  case "$name" in bench_drawing | bench_drive_drawing) runs=(software:0 software:1) ;; esac
  for filter in "${runs[@]}"; do
    run=$name${filter:+_${filter%%:*}${filter##*:}}
    echo "== $run"
    "$b" ${filter:+--benchmark_filter=$filter} --benchmark_out_format=json \
      --benchmark_out="$out/$run.json" >"$out/$run.log" 2>&1 || echo "$run failed (see $out/$run.log)"
  done
done

# The session: one car whose pictures are the template's sketch and whose shape file holds no
# body (it drives as a box), driven from the gallery. Coordinates are the 960 x 640 window's content units.
printf '%s' '[{"train":{"name":"train_1","GridShapesFile":"trainShape_1"},"head":{"name":"g4","saveName":"head_1","wheel1":{"name":"wheel1"},"wheel2":{"name":"wheel1"}}}]' \
  >"$out/docs/car_list.data"
printf '%s' '{"head":{}}' >"$out/docs/trainShape_1"
for f in train_1.png train_1_s.png head_1.png; do
  cp build/release/res/assets/images/paint/sketch/g4.png "$out/docs/$f"
done
cat >"$out/session.txt" <<'SCRIPT'
wait 5000
tap 440 36
wait 3000
tap 151 98
wait 3000
tap 89 107
wait 4000
down 1 400 250
wait 60000
up 1 400 250
wait 3000
quit
SCRIPT
build/release/grumbcar --headless --stats --trace --docs "$out/docs" --script "$out/session.txt" \
  >"$out/session.log" 2>&1 || echo "the session ended with an error (see $out/session.log)"

# Google Benchmark writes one member a line, so the figures are read line by line.
awk '
function flush() {
  if (name == "") return
  printf "| %s | %s | %.3f | %.3f | %s | %s |\n", name, iters, real, cpu, unit, extra
  name = ""; extra = ""
}
function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
BEGIN { print "# Grumbcar performance report" }
FNR == 1 {
  flush(); file = FILENAME; sub(/.*\//, "", file); sub(/\.json$/, "", file)
  print "\n## " file "\n\n| benchmark | iterations | real time | cpu time | unit | counters |"
  print "|---|---|---|---|---|---|"
}
/^ *"name":/ { flush(); name = value($0); next }
/^ *"iterations":/ { iters = value($0); next }
/^ *"real_time":/ { real = value($0); next }
/^ *"cpu_time":/ { cpu = value($0); next }
/^ *"time_unit":/ { unit = value($0); next }
name != "" && /^ *"[A-Za-z_]+": -?[0-9]/ {
  key = $0; sub(/^ *"/, "", key); sub(/".*/, "", key)
  if (key ~ /^(family_index|per_family_instance_index|repetitions|repetition_index|threads)$/) next
  extra = extra (extra == "" ? "" : ", ") key " " sprintf("%.4g", value($0) + 0)
}
END { flush() }
' "$out"/bench_*.json >"$out/report.md"

# One frame report line a second of the session: logic, physics and drawing time of a frame.
grep -o 'frame report: .*' "$out/session.log" |
  sed -E 's/.*logic ([0-9.]+) ms, physics ([0-9.]+) ms, drawing ([0-9.]+) ms.*/\1 \2 \3/' \
    >"$out/frames.txt" || true
awk '
{ t[NR] = $1 + $2 + $3; l[NR] = $1; p[NR] = $2; d[NR] = $3; if (t[NR] > top) top = t[NR] }
END {
  if (NR == 0) { print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>"; exit }
  # A second that builds a screen (or a stalled machine) would flatten the rest: the axis stops
  # at three frames of 60 fps and such a second is drawn at the top.
  if (top < 16.7) top = 16.7
  if (top > 50) top = 50
  W = 800; H = 300; m = 40
  sx = (W - 2 * m) / (NR > 1 ? NR - 1 : 1); sy = (H - 2 * m) / top
  printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\" font-size=\"12\">\n", W, H
  printf "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", W, H
  printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"black\"/>\n", m, H - m, W - m, H - m
  printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"black\"/>\n", m, m, m, H - m
  y60 = H - m - 16.7 * sy
  printf "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"red\" stroke-dasharray=\"4 4\"/>\n", m, y60, W - m, y60
  printf "<text x=\"%d\" y=\"%.1f\" fill=\"red\">16.7 ms (60 fps)</text>\n", W - m - 110, y60 - 4
  printf "<text x=\"%d\" y=\"%d\">ms a frame</text>\n", 4, m - 10
  printf "<text x=\"%d\" y=\"%d\">seconds of the session</text>\n", W / 2 - 60, H - 8
  split("t l p d", keys, " "); split("black #2a7ab0 #3a9a3a #c07020", colours, " ")
  split("total logic physics drawing", names, " ")
  for (k = 1; k <= 4; k++) {
    printf "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"%s\" points=\"", colours[k], k == 1 ? 2 : 1
    for (i = 1; i <= NR; i++) {
      v = k == 1 ? t[i] : k == 2 ? l[i] : k == 3 ? p[i] : d[i]
      if (v > top) v = top
      printf "%.1f,%.1f ", m + (i - 1) * sx, H - m - v * sy
    }
    printf "\"/>\n<text x=\"%d\" y=\"%d\" fill=\"%s\">%s</text>\n", m + 10 + (k - 1) * 90, m - 10, colours[k], names[k]
  }
  print "</svg>"
}' "$out/frames.txt" >"$out/frames.svg"

{
  echo
  echo "## Frame times of a headless session"
  echo
  echo "Home, gallery, level select, then a minute of driving level 1 (software OpenGL on the CPU,"
  echo "960 x 640; one point per second of virtual time, the mean of its 60 frames). A second in"
  echo "which a screen is built holds its building time too."
  echo
  echo "![frame times](frames.svg)"
  echo
  awk '{ n++; s += $1 + $2 + $3; if ($1 + $2 + $3 > w) w = $1 + $2 + $3 }
       END { if (n) printf "Mean %.2f ms a frame, worst second %.2f ms, over %d seconds (the plot stops at 50 ms).\n", s / n, w, n }' \
    "$out/frames.txt"
  echo
  echo "Scenes reached: $(grep -o 'scene\.[a-z]*' "$out/session.log" | uniq | tr '\n' ' ')"
} >>"$out/report.md"
echo "Report: $out/report.md"
