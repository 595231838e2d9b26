#!/usr/bin/env bash
# The window's frame times stage by stage, on two cores as a weak machine has them: the main mode and
# each stage of the race (the countdown, the collection, the run to the ramp, the flight, the results),
# each timed with the program's own frame benchmark on the offscreen driver (Mesa's software renderer),
# the runs of the stages alternated. Prints a Markdown table for docs/performance.md with the goal's
# verdict (mean at most 16.7 ms, 99th percentile at most 33 ms) and the 3D scale each run settled at.
# Usage: scripts/frames.sh [runs per stage, 3 by default]
# FRAMES_CORES picks the cores (0,1 by default), FRAMES_SIZE the window (1280x720 by default),
# FRAMES_BUILD an existing build's folder (else build/frames is built, RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-3}"
cores="${FRAMES_CORES:-0,1}"
size="${FRAMES_SIZE:-1280x720}"
width="${size%x*}"
height="${size#*x}"
threads=$(( $(echo "$cores" | tr ',' '\n' | wc -l) ))
if [ -n "${FRAMES_BUILD:-}" ]; then
  build="$FRAMES_BUILD"
else
  build=build/frames
  bash scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTREAKLINE_TESTS=OFF -DSTREAKLINE_BENCH=OFF \
    >/dev/null
  cmake --build "$build" --target streakline >/dev/null
fi
if [ ! -x "$build/streakline" ]; then
  echo "frames.sh: no program at $build/streakline" >&2
  exit 1
fi

# The race runs from a save one purchase short of the third trail, played by the keen autoplay.
race_save='{"MapLevel":1,"LevelDistance":10.0,"TrailLevel":2,"SelectedTrail":2,"CharacterLevel":1,"SelectedCharacter":1,"Money":2300}'
# name, save (main or race), first timed second, frames
stages=(
  "main main 2 600"
  "countdown race 5 150"
  "collection race 9 600"
  "run-up race 24 400"
  "flight race 31.3 115"
  "results race 36 300"
)

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for run in $(seq "$runs"); do
  for stage in "${stages[@]}"; do
    read -r name save from frames <<<"$stage"
    data=$(mktemp -d)
    mkdir -p "$data/Saves"
    options=(--taps-per-second 4 --seed 1)
    if [ "$save" = race ]; then
      echo "$race_save" >"$data/Saves/Player.json"
      options=(--auto-buy --seed 1)
    fi
    load=$(cut -d' ' -f1 /proc/loadavg)
    line=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS="$threads" taskset -c "$cores" \
      "$build/streakline" "${options[@]}" --width "$width" --height "$height" --benchmark-from "$from" \
      --benchmark-frames "$frames" --data-dir "$data" 2>/dev/null | grep '^benchmark:' || true)
    rm -rf "$data"
    if [ -z "$line" ]; then
      echo "frames.sh: the $name stage printed no benchmark line (run $run)" >&2
      exit 1
    fi
    echo "$name $load $line" >>"$results"
  done
done

echo "## Frames on cores $cores at $size ($(date -u +%Y-%m-%d), $runs runs a stage, $(nproc) cores in all)"
echo
python3 - "$results" <<'EOF'
import re, sys
rows = {}
for line in open(sys.argv[1]):
    name, load, rest = line.split(" ", 2)
    mean = float(re.search(r"mean ([0-9.]+) ms", rest).group(1))
    p99 = float(re.search(r"p99 ([0-9.]+) ms", rest).group(1))
    found = re.search(r"3D scale (\d+) % \((?:min (\d+) %, max (\d+) %|(fixed))\)", rest)
    scale = f"{found.group(1)} % (fixed)" if found.group(4) else f"{found.group(1)} % ({found.group(2)}–{found.group(3)})"
    rows.setdefault(name, []).append((mean, p99, scale, float(load)))
print("| stage | runs | mean frame | 99th percentile | load | 3D scale | goal |")
print("|---|---:|---:|---:|---:|---|---|")
failed = []
for name, runs in rows.items():
    means, p99s, loads = [r[0] for r in runs], [r[1] for r in runs], [r[3] for r in runs]
    met = max(means) <= 16.7 and max(p99s) <= 33.0
    if not met:
        failed.append(name)
    print(f"| {name} | {len(runs)} | {min(means):.1f}–{max(means):.1f} ms | {min(p99s):.0f}–{max(p99s):.0f} ms "
          f"| {min(loads):.1f}–{max(loads):.1f} | {'; '.join(r[2] for r in runs)} | {'met' if met else 'missed'} |")
print()
print("goal (every run: mean ≤ 16.7 ms, p99 ≤ 33 ms): " + ("met in every stage" if not failed else "missed in " + ", ".join(failed)))
EOF
