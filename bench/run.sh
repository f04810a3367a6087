#!/usr/bin/env bash
# Runs the benchmarks side by side and prints the medians and the ratios.
#   bench/run.sh [BUILD_DIR]   (default build-bench)
set -euo pipefail
build=${1:-build-bench}
json=$(mktemp)
"$build/bin/velota_bench" --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json
python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
med = {r["run_name"]: r["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[r["time_unit"]]
       for r in runs if r.get("aggregate_name") == "median"}
for name, t in med.items():
    print(f"median {name:28s} {t:10.4f} ms")
print(f"Compile_Image / check + parse   = {med['BM_Compile_Image'] / med['BM_Check_And_Parse_Only']:.2f}x (goal <= 2)")
print(f"cli compile / cli --help        = {med['BM_Cli_Compile/real_time'] / med['BM_Cli_Help/real_time']:.2f}x (goal <= 1.5)")
PY
rm -f "$json"

# Start-up to the first paint, velota against a bare Qt window, in the same run.
json=$(mktemp)
"$build/bin/startup_bench" --benchmark_repetitions=21 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json >/dev/null
python3 - "$json" <<'PY'
import json, sys
runs = [r for r in json.load(open(sys.argv[1]))["benchmarks"] if r.get("aggregate_name") == "median"]
med = {r["run_name"].split("/")[0]: r for r in runs}
v, b, t = med["BM_Velota_First_Paint"], med["BM_Bare_Qt_First_Paint"], med["BM_Text_Window_First_Paint"]
for name, r in (("velota to first paint", v), ("bare Qt to first paint", b), ("label + button window", t)):
    print(f"median {name:24s} {r['real_time']:8.1f} ms  {r['max_rss_MiB']:7.1f} MiB peak")
print(f"start-up time  velota / bare Qt = {v['real_time'] / b['real_time']:.2f}x (goal <= 1.3)")
print(f"peak memory    velota / bare Qt = {v['max_rss_MiB'] / b['max_rss_MiB']:.2f}x (goal <= 1.3)")
print(f"floor: label + button / bare Qt = {t['real_time'] / b['real_time']:.2f}x time, "
      f"{t['max_rss_MiB'] / b['max_rss_MiB']:.2f}x memory")
PY
rm -f "$json"
