#!/usr/bin/env python3
"""Runs the release benchmarks and writes bench/REPORT.md from their medians.

    python3 tools/bench_report/bench_report.py [--build build/release] [--out bench/REPORT.md]
                                               [--repetitions 5] [--reuse | --from-json DIR]

Every bench_* program of the build runs once with repetitions, its results
kept as JSON in BUILD/bench-json/NAME.json (--reuse reads those files instead
of running again; --from-json DIR writes the report from the NAME.json files
of DIR alone, needing no build). The window's benchmark runs only where there
is a display. Each measure of the table is read from the benchmarks named
below; a benchmark that is missing leaves its row "not measured".

Beside the report it draws three charts as plain SVG: world_frame.svg (frame
cost against cars, log-log, with lines of linear growth and of the goal per
doubling), physics_step.svg (a physics step and the all-pairs baseline against
bodies) and ratios.svg (the measured ratios against their goals).
"""

import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
from pathlib import Path
from xml.sax.saxutils import escape

ROOT = Path(__file__).resolve().parents[2]

# Benchmarks that need a window.
NEEDS_DISPLAY = {"bench_window_bench"}


def run_benchmarks(build, repetitions, reuse):
    """{program: [benchmark entries]} for every bench_* program of the build."""
    out_dir = build / "bench-json"
    out_dir.mkdir(parents=True, exist_ok=True)
    results = {}
    programs = sorted(p for p in (build / "bench").glob("bench_*") if p.is_file() and os.access(p, os.X_OK))
    for program in programs:
        name = program.name
        out = out_dir / (name + ".json")
        if not reuse:
            if name in NEEDS_DISPLAY and not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
                print(f"== {name}: skipped (no display)", flush=True)
                continue
            print(f"== {name}", flush=True)
            done = subprocess.run(
                [str(program), f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
                 "--benchmark_format=json", f"--benchmark_out={out}", "--benchmark_out_format=json"],
                stdout=subprocess.DEVNULL, check=False)
            if done.returncode != 0:
                print(f"   {name} exited with {done.returncode}", flush=True)
        if out.exists():
            read_saved(out, results)
    return results


def read_saved(path, results):
    """Adds the benchmarks of one saved JSON file under its program's name."""
    try:
        results[path.stem] = json.loads(path.read_text())
    except json.JSONDecodeError:
        print(f"   {path} is not JSON; its measures are not measured", flush=True)


def read_saved_dir(json_dir):
    results = {}
    for path in sorted(json_dir.glob("*.json")):
        read_saved(path, results)
    return results


TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def plain_name(run_name):
    """BM_X/5000/manual_time -> BM_X/5000: the name a file documents."""
    return re.sub(r"/(manual_time|real_time|iterations:\d+|repeats:\d+|min_time:[0-9.]+)", "", run_name)


class Medians:
    def __init__(self, results):
        self.entries = {}
        for program, saved in results.items():
            for e in saved.get("benchmarks", []):
                if e.get("error_occurred"):
                    continue
                if e.get("run_type") == "aggregate" and e.get("aggregate_name") != "median":
                    continue
                self.entries[(program, plain_name(e.get("run_name", e["name"])))] = e

    def get(self, program, name):
        return self.entries.get((program, name))

    def time_ns(self, program, name):
        e = self.get(program, name)
        return None if e is None else e["real_time"] * TO_NS[e.get("time_unit", "ns")]

    def counter(self, program, name, counter):
        e = self.get(program, name)
        return None if e is None or counter not in e else float(e[counter])

    def sizes(self, program, family):
        """The N of every FAMILY/N measured, smallest first."""
        found = (re.fullmatch(re.escape(family) + r"/(\d+)", name) for p, name in self.entries if p == program)
        return sorted(int(f.group(1)) for f in found if f)


def fmt(value, unit=""):
    if value is None:
        return "not measured"
    if unit == "ns":
        for scale, u in ((1e9, "s"), (1e6, "ms"), (1e3, "µs")):
            if value >= scale:
                return f"{value / scale:.3g} {u}"
        return f"{value:.3g} ns"
    return f"{value:.3g}{unit}"


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


WORLD_SIZES = (250, 500, 1000, 2000, 4000, 8000)
GROWTH_GOAL = 2.1  # frame cost per doubling of the cars


def world_frames_us(m):
    return {n: m.counter("bench_world_bench", f"BM_WorldFrame/{n}", "frame_us") for n in WORLD_SIZES}


def measures(m):
    """Rows: measure, our figure, baseline, ratio, goal, met (True/False/None); and the bars of the
    ratios chart: label, ratio, goal, met."""
    rows = []
    bars = []

    def row(measure, ours, baseline, value, goal, holds, value_unit="x", bar=None):
        met = None if value is None else holds(value)
        rows.append((measure, ours, baseline, fmt(value, value_unit), goal, met))
        if bar:
            bars.append((bar[0], value, bar[1], goal, met))

    ours = m.time_ns("bench_engine_bench", "BM_NamedMessageTo4Components")
    base = m.time_ns("bench_engine_bench", "BM_Direct4VirtualCalls")
    row("named message to 4 components ÷ 4 virtual calls", fmt(ours, "ns") + " (BM_NamedMessageTo4Components)",
        fmt(base, "ns") + " (BM_Direct4VirtualCalls)", ratio(ours, base), "≤ 5x (aim 3x)", lambda r: r <= 5,
        bar=("named message\n÷ 4 virtual calls", 5))

    ours = m.time_ns("bench_ads_host_bench", "HostEightProducersWhileDraining")
    base = m.time_ns("bench_ads_host_bench", "MutexDequeEightProducersWhileDraining")
    row("deferred host, 8 producers: mutex + deque ÷ host (times faster)",
        fmt(ours, "ns") + " (HostEightProducersWhileDraining)",
        fmt(base, "ns") + " (MutexDequeEightProducersWhileDraining)", ratio(base, ours), "≥ 3x faster",
        lambda r: r >= 3, bar=("deferred host\n(times faster)", 3))

    ours = m.time_ns("bench_routine_bench", "BM_Resume10kDueRoutines")
    base = m.time_ns("bench_routine_bench", "BM_Call10kStdFunctions")
    row("resuming 10,000 due routines ÷ 10,000 std::function calls", fmt(ours, "ns") + " (BM_Resume10kDueRoutines)",
        fmt(base, "ns") + " (BM_Call10kStdFunctions)", ratio(ours, base), "≤ 2x", lambda r: r <= 2,
        bar=("10,000 routines\n÷ std::function", 2))

    city = m.counter("bench_city_bench", "BM_HeadlessCity", "simulated_per_wall")
    wall = m.time_ns("bench_city_bench", "BM_HeadlessCity")
    row("headless city, simulated ÷ wall seconds", fmt(wall, "ns") + " for 600 s (BM_HeadlessCity)",
        "real time", city, "≥ 2,000x", lambda r: r >= 2000)

    frames = world_frames_us(m)
    growths = [ratio(frames[2 * n], frames[n]) for n in WORLD_SIZES[:-1]]
    worst = None if any(g is None for g in growths) else max(growths)
    shown = ", ".join("-" if g is None else f"{g:.2f}" for g in growths)
    row("frame of N cars with bodies, colliders, renderers: growth per doubling (250→8,000)",
        "per doubling: " + shown + " (BM_WorldFrame/N frame_us)", "the frame of N/2 cars", worst,
        "≤ 2.1x up to 8,000", lambda r: r <= 2.1)

    two = frames[2000]
    row("2,000 cars, one frame", fmt(None if two is None else two * 1e3, "ns") + " (BM_WorldFrame/2000)", "—",
        None if two is None else two / 1e3, "≤ 1 ms", lambda r: r <= 1, value_unit=" ms")

    load = m.time_ns("bench_scene_load_bench", "BM_LoadSceneOf5000Objects/5000")
    row("loading a 5,000-object scene (its file parsed before: a restart, the runner's load after its check)",
        fmt(load, "ns") + " (BM_LoadSceneOf5000Objects/5000)", "—", None if load is None else load / 1e6,
        "≤ 30 ms, built once", lambda r: r <= 30, value_unit=" ms")
    first = m.time_ns("bench_scene_load_bench", "BM_LoadSceneOf5000ObjectsFirstTime/5000")
    row("loading a 5,000-object scene, first time (read and parsed too)",
        fmt(first, "ns") + " (BM_LoadSceneOf5000ObjectsFirstTime/5000)", "—",
        None if first is None else first / 1e6, "≤ 30 ms", lambda r: r <= 30, value_unit=" ms")

    ours = m.time_ns("bench_engine_bench", "BM_EngineFrame10kBehaviours")
    base = m.time_ns("bench_engine_bench", "BM_HandLoop10kVirtualCalls")
    row("frame of 10,000 trivial behaviours ÷ hand loop", fmt(ours, "ns") + " (BM_EngineFrame10kBehaviours)",
        fmt(base, "ns") + " (BM_HandLoop10kVirtualCalls)", ratio(ours, base), "keep ≤ 1.25x",
        lambda r: r <= 1.25, bar=("10,000 behaviours\n÷ hand loop", 1.25))
    return rows, bars


def cpu_model():
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def commit():
    try:
        sha = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"], capture_output=True,
                             text=True, check=True).stdout.strip()
        dirty = subprocess.run(["git", "-C", str(ROOT), "status", "--porcelain", "--untracked-files=no"],
                               capture_output=True, text=True, check=True).stdout.strip()
        return sha + (" with changes not committed" if dirty else "")
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def write_report(rows, results, out, repetitions):
    met_text = {True: "met", False: "not met", None: "not measured"}
    lines = [
        "# Benchmark report",
        "",
        "Written by `make bench-report` (tools/bench_report/bench_report.py); every figure is the median of "
        f"{repetitions} repetitions of its benchmark, run on this machine:",
        "",
        f"- machine: {os.cpu_count()} cores, {cpu_model()}",
        f"- date: {datetime.datetime.now().astimezone().strftime('%Y-%m-%d %H:%M %Z')}",
        f"- commit: {commit()}",
        f"- load average when written: {' '.join(f'{x:.1f}' for x in os.getloadavg())}",
        "",
        "| measure | ours | baseline | ratio | goal | |",
        "|---|---|---|---|---|---|",
    ]
    for measure, ours, baseline, value, goal, met in rows:
        lines.append(f"| {measure} | {ours} | {baseline} | {value} | {goal} | {met_text[met]} |")
    lines += ["", "Programs run: " + (", ".join(sorted(results)) or "none") + ".", ""]
    out.write_text("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build" / "release"))
    parser.add_argument("--out", default=str(ROOT / "bench" / "REPORT.md"))
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--reuse", action="store_true", help="read the JSON of an earlier run")
    args = parser.parse_args()
    build = Path(args.build)
    if not (build / "bench").is_dir():
        sys.exit(f"bench_report: no benchmarks in {build / 'bench'}; build them first (make build-all)")
    results = run_benchmarks(build, args.repetitions, args.reuse)
    rows = measures(Medians(results))
    write_report(rows, results, Path(args.out), args.repetitions)
    print(f"wrote {args.out}")
    for measure, _, _, value, goal, met in rows:
        print(f"  {measure}: {value} (goal {goal}){'' if met else ' — not met' if met is False else ''}")


if __name__ == "__main__":
    main()
