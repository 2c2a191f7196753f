#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer with leak detection, UBSan) in build/fuzz and runs
# them: the level documents for a minute over the test documents; the store's JSON files, saved
# cars (driving and gallery), car pictures and headless scripts for ten seconds each. With --long
# every target runs five minutes (FUZZ_SECONDS sets another time). An input that breaks one is
# left in build/fuzz/crashes/ and the run goes on with the next target, then fails; the input
# belongs in tests/fuzz/fixtures/<target>/ with its fix.
set -euo pipefail
cd "$(dirname "$0")/.."
long=
if [ "${1:-}" = "--long" ]; then long=1; fi
# Seconds for a target whose short run takes $1 seconds.
seconds() { if [ -n "$long" ]; then echo "${FUZZ_SECONDS:-300}"; else echo "$1"; fi; }
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRUMBCAR_FUZZ=ON -DGRUMBCAR_SANITIZE=ON -DGRUMBCAR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build/fuzz --target norvale_fuzz store_fuzz reader_fuzz -j4
mkdir -p build/fuzz/crashes
corpus=build/fuzz/norvale_corpus
mkdir -p "$corpus"
while IFS= read -r -d '' f; do
  cp "$f" "$corpus/$(echo "${f#tests/norvale/data/}" | tr '/' '_')"
done < <(find tests/norvale/data -type f \( -name '*.pnvs' -o -name '*.pxs' \) -print0)
# Leaks are looked for after every input (libFuzzer's -detect_leaks) and at the end; TLS blocks of
# the GL driver's threads are not interceptable, as in the test suite.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
broken=()
# Runs one fuzzer; a failure is noted and the next target still runs.
fuzz() {
  local name=$1
  shift
  if ! "$@"; then broken+=("$name"); fi
}
fuzz norvale build/fuzz/tests/fuzz/norvale_fuzz -max_total_time="$(seconds 60)" -artifact_prefix=build/fuzz/crashes/norvale- -max_len=65536 -print_final_stats=1 -close_fd_mask=1 \
  -dict=tests/fuzz/norvale.dict "$corpus"

# The first byte picks the file: 0 "use.data", 1 "level_stars.data", 2 "car_list.data".
store_corpus=build/fuzz/store_corpus
mkdir -p "$store_corpus"
printf '\0{"isMusic":false,"coursePage":3,"saveCount":7}' >"$store_corpus/use"
printf '\1[3,2,0,1]' >"$store_corpus/stars"
printf '\2[{"train":{"GridShapesFile":"trainShape_1.data"},"trainID":1,"name":"car"}]' >"$store_corpus/cars"
fuzz store build/fuzz/tests/fuzz/store_fuzz -max_total_time="$(seconds 10)" -artifact_prefix=build/fuzz/crashes/store- -max_len=4096 -print_final_stats=1 -close_fd_mask=1 \
  -dict=tests/fuzz/json.dict "$store_corpus"

# A saved car: the list, a zero byte, its shape file, a zero byte, the PNG of its three pictures.
car_corpus=build/fuzz/car_corpus
mkdir -p "$car_corpus"
mapfile -t small_pngs < <(find build/fuzz/res/assets/images -name '*.png' -size -3k | sort)
png=${small_pngs[0]}
record='[{"train":{"name":"train_1","GridShapesFile":"trainShape_1"},"head":{"name":"g2","saveName":"head_1","wheel1":{"name":"wheel3"},"wheel2":{"name":"wheel1"}}}]'
cells='[{"shape":[-10,10,-10,0,0,0,0,10],"density":10,"bounce":0,"isSensor":false,"friction":0.1,"filter":{"groupIndex":-1}},{"shape":[0,10,0,0,10,0,10,10],"filter":{"groupIndex":-1}}]'
wheels='"wheel1":{"width":60,"height":60,"offsetWheelRatio":0.27,"params":{"radius":30,"filter":{"groupIndex":-1}}},"wheel2":{"width":60,"height":60,"offsetWheelRatio":0.32}'
stickers='[{"name":"paster1","pos":{"x":10,"y":-20},"scale":1,"rotation":30},{"name":"paster5","animationName":"ani_paster5","pos":{"x":-30,"y":0},"scale":1.2,"rotation":0}]'
{ printf '%s\0%s\0' "$record" "{\"head\":{\"shapeMsg\":{\"offsetX\":0,\"offsetY\":0,\"params\":$cells},$wheels,\"paster\":$stickers}}"; cat "$png"; } >"$car_corpus/car"
{ printf '%s\0%s\0' "$record" '{"head":{"shapeMsg":{"params":{"density":10,"isSensor":true,"radius":5}},"paster":[]}}'; cat "$png"; } >"$car_corpus/sensor"
printf '%s\0null\0' "$record,$record" >"$car_corpus/two_cars_no_shape"
GRUMBCAR_FUZZ_TARGET=car fuzz car build/fuzz/tests/fuzz/reader_fuzz -max_total_time="$(seconds 10)" -max_len=8192 -print_final_stats=1 -close_fd_mask=1 \
  -artifact_prefix=build/fuzz/crashes/car- -dict=tests/fuzz/car.dict "$car_corpus"

# Car pictures: a few of the game's own small PNGs to mutate.
picture_corpus=build/fuzz/picture_corpus
mkdir -p "$picture_corpus"
cp "${small_pngs[@]:0:4}" "$picture_corpus/"
# The fuzzer's report goes to a log, shown when the run fails.
if ! GRUMBCAR_FUZZ_TARGET=picture build/fuzz/tests/fuzz/reader_fuzz -max_total_time="$(seconds 10)" \
  -max_len=16384 -malloc_limit_mb=200 -print_final_stats=1 -close_fd_mask=1 \
  -artifact_prefix=build/fuzz/crashes/picture- -dict=tests/fuzz/png.dict "$picture_corpus" \
  2>build/fuzz/picture_fuzz.log; then
  tail -n 60 build/fuzz/picture_fuzz.log
  broken+=(picture)
fi
grep '^stat::' build/fuzz/picture_fuzz.log || true

script_corpus=build/fuzz/script_corpus
mkdir -p "$script_corpus"
printf 'wait 500\ntap 240 160 # the start button\ndrag 1 10 20 300 20 250\nhold 2 50 60 100\n' >"$script_corpus/touches"
printf 'down 3 1 2\nmove 3 4 5\nup 3 4 5\ncancel 3\nkey back\nkey right down\nkey right up\n' >"$script_corpus/phases"
printf 'suspend\nresume\nshot a.png\ndump b.json\nexit\nquit\n' >"$script_corpus/events"
GRUMBCAR_FUZZ_TARGET=script fuzz script build/fuzz/tests/fuzz/reader_fuzz -max_total_time="$(seconds 10)" -max_len=2048 -malloc_limit_mb=300 \
  -print_final_stats=1 -close_fd_mask=1 -artifact_prefix=build/fuzz/crashes/script- \
  -dict=tests/fuzz/script.dict "$script_corpus"
if [ ${#broken[@]} -gt 0 ]; then
  echo "fuzz: broken by an input: ${broken[*]}; see build/fuzz/crashes/" >&2
  exit 1
fi
