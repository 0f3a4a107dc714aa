#!/usr/bin/env python3
"""Runs the release benchmarks three times and writes bench/REPORT.md from them.

    python3 tools/bench_report/bench_report.py [--build build/release] [--out bench/REPORT.md]
                                               [--runs 3] [--repetitions 3] [--reuse | --from-json DIR]

Every bench_* program of the build runs RUNS times, each run with repetitions,
its results kept as JSON in BUILD/bench-json/NAME.runK.json (--reuse reads
those files instead of running again; --from-json DIR writes the report from
the files of DIR alone, needing no build; a lone NAME.json counts as one run).
The window's benchmark runs only where there is a display. Each figure of the
table is the median of a run's repetitions, given as the spread of the runs
(lowest to highest); a goal is met only when every run meets it. A benchmark
that is missing leaves its row "not measured". The report is written only
from a committed tree, so that the commit it names is what was measured.

Beside the report it draws three charts as plain SVG, from the middle run of
each figure: world_frame.svg (frame cost against cars, log-log, with lines of
linear growth and of the goal per doubling), physics_step.svg (a physics step,
Bullet's collision detection and the all-pairs baseline against bodies) and
ratios.svg (the measured ratios against their goals).
"""

import argparse
import datetime
import json
import math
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


def run_benchmarks(build, runs, repetitions, reuse):
    """[{program: entries}] a run, for every bench_* program of the build."""
    out_dir = build / "bench-json"
    out_dir.mkdir(parents=True, exist_ok=True)
    programs = sorted(p for p in (build / "bench").glob("bench_*") if p.is_file() and os.access(p, os.X_OK))
    results = [{} for _ in range(runs)]
    for run in range(runs):
        for program in programs:
            name = program.name
            out = out_dir / f"{name}.run{run + 1}.json"
            if not reuse:
                if name in NEEDS_DISPLAY and not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
                    print(f"== {name}: skipped (no display)", flush=True)
                    continue
                print(f"== {name} (run {run + 1} of {runs})", flush=True)
                done = subprocess.run(
                    [str(program), f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
                     "--benchmark_format=json", f"--benchmark_out={out}", "--benchmark_out_format=json"],
                    stdout=subprocess.DEVNULL, check=False)
                if done.returncode != 0:
                    print(f"   {name} exited with {done.returncode}", flush=True)
            if out.exists():
                read_saved(out, name, results[run])
    return results


def read_saved(path, program, results):
    """Adds the benchmarks of one saved JSON file under its program's name."""
    try:
        results[program] = json.loads(path.read_text())
    except json.JSONDecodeError:
        print(f"   {path} is not JSON; its measures are not measured", flush=True)


def read_saved_dir(json_dir):
    """The runs saved in JSON_DIR: NAME.runK.json, or NAME.json as a run of its own."""
    runs = {}
    for path in sorted(json_dir.glob("*.json")):
        found = re.fullmatch(r"(.+)\.run(\d+)", path.stem)
        program, run = (found.group(1), int(found.group(2))) if found else (path.stem, 1)
        read_saved(path, program, runs.setdefault(run, {}))
    return [runs[k] for k in sorted(runs)]


TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def plain_name(run_name):
    """BM_X/5000/manual_time -> BM_X/5000: the name a file documents."""
    return re.sub(r"/(manual_time|real_time|iterations:\d+|repeats:\d+|min_time:[0-9.]+)", "", run_name)


class Medians:
    """The median entry of every benchmark of one run."""

    def __init__(self, results):
        self.entries = {}
        for program, saved in results.items():
            for e in saved.get("benchmarks", []):
                if e.get("error_occurred"):
                    continue
                if e.get("run_type") == "aggregate" and e.get("aggregate_name") != "median":
                    continue
                self.entries[(program, plain_name(e.get("run_name", e["name"])))] = e

    @classmethod
    def middle_of(cls, runs):
        """Each benchmark's entry from the run whose time for it is the middle one: what the charts draw."""
        middle = cls({})
        for key in {k for m in runs for k in m.entries}:
            found = sorted((m.entries[key] for m in runs if key in m.entries), key=lambda e: e["real_time"])
            middle.entries[key] = found[len(found) // 2]
        return middle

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


class Spread:
    """One figure over the runs: lowest, middle and highest of the runs that measured it."""

    def __init__(self, values):
        self.measured = [v for v in values if v is not None]
        self.complete = bool(values) and len(self.measured) == len(values)

    def middle(self):
        ordered = sorted(self.measured)
        return ordered[len(ordered) // 2] if ordered else None

    def text(self, unit=""):
        if not self.measured:
            return "not measured"
        lo, hi = fmt(min(self.measured), unit), fmt(max(self.measured), unit)
        shown = lo if lo == hi else f"{lo} – {hi}"
        return shown if self.complete else shown + " (not every run)"


WORLD_SIZES = (250, 500, 1000, 2000, 4000, 8000)
BULLET_SIZES = (500, 1000, 2000, 4000, 8000)
GROWTH_GOAL = 2.1  # frame cost per doubling of the cars


def world_frames_us(m):
    return {n: m.counter("bench_world_bench", f"BM_WorldFrame/{n}", "frame_us") for n in WORLD_SIZES}


def world_growths(m):
    frames = world_frames_us(m)
    return [ratio(frames[2 * n], frames[n]) for n in WORLD_SIZES[:-1]]


def bullet_ratios(m):
    return [ratio(m.time_ns("bench_bullet_bench", f"BM_OurPhysicsStep/{n}"),
                  m.time_ns("bench_bullet_bench", f"BM_BulletCollisionDetection/{n}")) for n in BULLET_SIZES]


def worst(values, pick):
    return None if not values or any(v is None for v in values) else pick(values)


def measures(runs):
    """Rows: measure, our figure, baseline, ratio, goal, met (True/False/None); and the bars of the
    ratios chart: label, ratio, goal, met. Each figure is the spread of RUNS (one Medians a run)."""
    rows = []
    bars = []

    def spread(figure):
        return Spread([figure(m) for m in runs])

    def named(figure, unit, name):
        return spread(figure).text(unit) + f" ({name})"

    def row(measure, ours, baseline, value, goal, holds, value_unit="x", bar=None):
        values = spread(value)
        met = None if not values.complete else all(holds(v) for v in values.measured)
        rows.append((measure, ours, baseline, values.text(value_unit), goal, met))
        if bar:
            bars.append((bar[0], values.middle(), bar[1], goal, met))

    def time(program, name):
        return lambda m: m.time_ns(program, name)

    def time_ratio(program, ours, base):
        return lambda m: ratio(m.time_ns(program, ours), m.time_ns(program, base))

    row("named message to 4 components ÷ 4 virtual calls",
        named(time("bench_engine_bench", "BM_NamedMessageTo4Components"), "ns", "BM_NamedMessageTo4Components"),
        named(time("bench_engine_bench", "BM_Direct4VirtualCalls"), "ns", "BM_Direct4VirtualCalls"),
        time_ratio("bench_engine_bench", "BM_NamedMessageTo4Components", "BM_Direct4VirtualCalls"),
        "≤ 5x (aim 3x)", lambda r: r <= 5, bar=("named message\n÷ 4 virtual calls", 5))

    row("deferred host, 8 producers: mutex + deque ÷ host (times faster)",
        named(time("bench_ads_host_bench", "HostEightProducersWhileDraining"), "ns",
              "HostEightProducersWhileDraining"),
        named(time("bench_ads_host_bench", "MutexDequeEightProducersWhileDraining"), "ns",
              "MutexDequeEightProducersWhileDraining"),
        time_ratio("bench_ads_host_bench", "MutexDequeEightProducersWhileDraining", "HostEightProducersWhileDraining"),
        "≥ 3x faster", lambda r: r >= 3, bar=("deferred host\n(times faster)", 3))

    row("resuming 10,000 due routines ÷ 10,000 std::function calls",
        named(time("bench_routine_bench", "BM_Resume10kDueRoutines"), "ns", "BM_Resume10kDueRoutines"),
        named(time("bench_routine_bench", "BM_Call10kStdFunctions"), "ns", "BM_Call10kStdFunctions"),
        time_ratio("bench_routine_bench", "BM_Resume10kDueRoutines", "BM_Call10kStdFunctions"),
        "≤ 2x", lambda r: r <= 2, bar=("10,000 routines\n÷ std::function", 2))

    row("headless city, simulated ÷ wall seconds",
        named(time("bench_city_bench", "BM_HeadlessCity"), "ns", "BM_HeadlessCity") + " for 600 s",
        "real time", lambda m: m.counter("bench_city_bench", "BM_HeadlessCity", "simulated_per_wall"),
        "≥ 2,000x", lambda r: r >= 2000)

    doublings = ", ".join(Spread([world_growths(m)[i] for m in runs]).text()
                          for i in range(len(WORLD_SIZES) - 1))
    row("frame of N cars with bodies, colliders, renderers: growth per doubling (250→8,000)",
        "per doubling: " + doublings + " (BM_WorldFrame/N frame_us)", "the frame of N/2 cars",
        lambda m: worst(world_growths(m), max), "≤ 2.1x up to 8,000", lambda r: r <= 2.1)

    def two_thousand_ms(m):
        us = world_frames_us(m)[2000]
        return None if us is None else us / 1e3

    row("2,000 cars, one frame", spread(two_thousand_ms).text(" ms") + " (BM_WorldFrame/2000)", "—",
        two_thousand_ms, "≤ 1 ms", lambda r: r <= 1, value_unit=" ms")

    ratios = ", ".join(f"{n}: " + Spread([bullet_ratios(m)[i] for m in runs]).text("x")
                       for i, n in enumerate(BULLET_SIZES))
    row("physics step ÷ Bullet collision detection, same layout and motion (N 500→8,000)",
        "BM_OurPhysicsStep/N", "BM_BulletCollisionDetection/N (btCollisionWorld, btDbvtBroadphase); per N: " + ratios,
        lambda m: worst(bullet_ratios(m), max), "≤ 0.5 at every N", lambda r: r <= 0.5,
        bar=("physics step\n÷ Bullet", 0.5))

    def ms(program, name):
        return lambda m: None if m.time_ns(program, name) is None else m.time_ns(program, name) / 1e6

    load = ms("bench_scene_load_bench", "BM_LoadSceneOf5000Objects/5000")
    row("loading a 5,000-object scene (its file parsed before: a restart, the runner's load after its check)",
        spread(load).text(" ms") + " (BM_LoadSceneOf5000Objects/5000)", "—", load, "≤ 30 ms, built once",
        lambda r: r <= 30, value_unit=" ms")
    first = ms("bench_scene_load_bench", "BM_LoadSceneOf5000ObjectsFirstTime/5000")
    row("loading a 5,000-object scene, first time (read and parsed too)",
        spread(first).text(" ms") + " (BM_LoadSceneOf5000ObjectsFirstTime/5000)", "—", first, "≤ 30 ms",
        lambda r: r <= 30, value_unit=" ms")

    window = "bench_window_bench"
    for scene, shown in (("city", "the city"), ("freeride", "free ride")):
        def counter(name, key, scene=scene):
            return lambda m: m.counter(window, f"{name}/{scene}", key)
        row(f"window 1280x720 under Xvfb, {shown}: 99th percentile of 600 paced frames",
            spread(counter("BM_WindowPaced", "p99_ms")).text(" ms") + f" (BM_WindowPaced/{scene} p99_ms; median "
            + spread(counter("BM_WindowPaced", "p50_ms")).text(" ms") + ")", "a 60 Hz frame, 16.7 ms",
            counter("BM_WindowPaced", "p99_ms"), "≤ 16.7 ms", lambda r: r <= 1000 / 60, value_unit=" ms")
        row(f"window 1280x720 under Xvfb, {shown}: unpaced frames a second",
            spread(counter("BM_WindowUnpaced", "frames_per_s")).text() + " a second; front end "
            + spread(counter("BM_WindowUnpaced", "frontend_ms")).text(" ms") + f" a frame (BM_WindowUnpaced/{scene})",
            "60 a second", counter("BM_WindowUnpaced", "frames_per_s"), "≥ 60", lambda r: r >= 60, value_unit="")

    row("frame of 10,000 trivial behaviours ÷ hand loop",
        named(time("bench_engine_bench", "BM_EngineFrame10kBehaviours"), "ns", "BM_EngineFrame10kBehaviours"),
        named(time("bench_engine_bench", "BM_HandLoop10kVirtualCalls"), "ns", "BM_HandLoop10kVirtualCalls"),
        time_ratio("bench_engine_bench", "BM_EngineFrame10kBehaviours", "BM_HandLoop10kVirtualCalls"),
        "keep ≤ 1.25x", lambda r: r <= 1.25, bar=("10,000 behaviours\n÷ hand loop", 1.25))
    return rows, bars


# Charts: plain SVG, 640 x 400, drawn by hand so that the report needs nothing installed.

WIDTH, HEIGHT = 640, 400
PLOT = (72, 44, 620, 340)  # left, top, right, bottom of the plotting area
FONT = 'font-family="DejaVu Sans, Arial, sans-serif"'
COLOURS = {"ours": "#1f5fbf", "baseline": "#d9731a", "linear": "#7a7a7a", "goal": "#2e8b3a",
           "met": "#2e8b3a", "not met": "#c0392b"}


class Series:
    """One line of a chart; POINTS empty when its benchmark was not measured."""

    def __init__(self, label, points, colour, dashed=False, markers=True):
        self.label, self.points, self.colour, self.dashed, self.markers = label, points, colour, dashed, markers


def svg_text(x, y, text, size=12, anchor="middle", colour="#222", extra=""):
    """TEXT at X, Y; a line break in it starts a line below."""
    lines = text.split("\n")
    content = escape(text) if len(lines) == 1 else "".join(
        f'<tspan x="{x:.1f}" dy="{0 if i == 0 else size * 1.2:.1f}">{escape(line)}</tspan>'
        for i, line in enumerate(lines))
    return (f'<text x="{x:.1f}" y="{y:.1f}" {FONT} font-size="{size}" text-anchor="{anchor}" '
            f'fill="{colour}"{extra}>{content}</text>')


def svg_line(x1, y1, x2, y2, colour, width=1.0, dashed=False):
    dash = ' stroke-dasharray="6 4"' if dashed else ""
    return (f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{colour}" '
            f'stroke-width="{width}"{dash}/>')


def svg_document(title, body):
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'viewBox="0 0 {WIDTH} {HEIGHT}">',
        f'<title>{escape(title)}</title>',
        f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>',
        svg_text(WIDTH / 2, 26, title, size=15, extra=' font-weight="bold"'),
        *body,
        "</svg>",
        ""])


def svg_axes(x_label, y_label, bottom=PLOT[3]):
    """The frame of the plot down to BOTTOM, with its labels (no X_LABEL: none)."""
    left, top, right, _ = PLOT
    body = [f'<rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" fill="none" stroke="#444"/>',
            svg_text(18, (top + bottom) / 2, y_label, extra=f' transform="rotate(-90 18 {(top + bottom) / 2})"')]
    return body + ([svg_text((left + right) / 2, HEIGHT - 14, x_label)] if x_label else [])


def svg_legend(entries, in_a_row=False):
    """ENTRIES: (label, colour, dashed, kind) with kind "line" or "box"; a column at the top left inside the
    plot, or IN_A_ROW along the foot of the chart."""
    def sample(x, y, label, colour, dashed, kind):
        mark = (f'<rect x="{x}" y="{y - 6}" width="22" height="11" fill="{colour}"/>' if kind == "box"
                else svg_line(x, y, x + 22, y, colour, width=2, dashed=dashed))
        return [mark, svg_text(x + 28, y + 4, label, anchor="start", colour="#222" if colour else "#888")]

    if in_a_row:
        widths = [40 + 7 * len(label) for label, *_ in entries]
        x = (WIDTH - sum(widths)) / 2
        body = []
        for width, entry in zip(widths, entries):
            body += sample(x, HEIGHT - 16, *entry)
            x += width
        return body
    left, top = PLOT[0] + 10, PLOT[1] + 10
    width = 14 + 30 + max(7 * len(label) for label, *_ in entries)
    body = [f'<rect x="{left}" y="{top}" width="{width}" height="{10 + 18 * len(entries)}" fill="white" '
            f'fill-opacity="0.9" stroke="#bbb"/>']
    for i, entry in enumerate(entries):
        body += sample(left + 8, top + 14 + 18 * i, *entry)
    return body


def nice_log_ticks(lo, hi):
    """1-2-5 ticks covering LO..HI, with 1.5-3-7.5 added when they are too few and thinned to powers of ten
    when they are too many."""
    ticks = []
    for k in range(math.floor(math.log10(lo)) - 1, math.ceil(math.log10(hi)) + 2):
        ticks += [step * 10.0 ** k for step in (1, 2, 5)]
    inside = [t for t in ticks if lo <= t <= hi]
    if len(inside) < 3:
        inside = sorted(inside + [t * 1.5 for t in ticks if lo <= t * 1.5 <= hi and t * 1.5 not in ticks])
    if len(inside) > 9:
        inside = [t for t in inside if abs(math.log10(t) - round(math.log10(t))) < 1e-9]
    return inside


def tick_label(value):
    if value >= 1000:
        return f"{value:,.0f}"
    return f"{value:g}"


def log_log_chart(title, x_label, y_label, series, x_ticks):
    """Every series drawn on log-log axes; a series with no points only names itself in the legend."""
    measured = [p for s in series for p in s.points]
    left, top, right, bottom = PLOT
    body = []
    if measured:
        xs, ys = [p[0] for p in measured], [p[1] for p in measured]
        x_lo, x_hi = min(xs) / 1.25, max(xs) * 1.25
        y_lo, y_hi = min(ys) / 1.6, max(ys) * 1.6

        def at(x, y):
            fx = (math.log(x) - math.log(x_lo)) / (math.log(x_hi) - math.log(x_lo))
            fy = (math.log(y) - math.log(y_lo)) / (math.log(y_hi) - math.log(y_lo))
            return left + fx * (right - left), bottom - fy * (bottom - top)

        for t in nice_log_ticks(y_lo, y_hi):
            _, y = at(x_lo, t)
            body += [svg_line(left, y, right, y, "#e4e4e4"), svg_line(left - 5, y, left, y, "#444"),
                     svg_text(left - 8, y + 4, tick_label(t), size=11, anchor="end")]
        for t in x_ticks:
            if x_lo <= t <= x_hi:
                x, _ = at(t, y_lo)
                body += [svg_line(x, top, x, bottom, "#e4e4e4"), svg_line(x, bottom, x, bottom + 5, "#444"),
                         svg_text(x, bottom + 18, tick_label(t), size=11)]
        for s in series:
            if not s.points:
                continue
            pts = [at(x, y) for x, y in s.points]
            dash = ' stroke-dasharray="6 4"' if s.dashed else ""
            body.append(f'<polyline points="{" ".join(f"{x:.1f},{y:.1f}" for x, y in pts)}" fill="none" '
                        f'stroke="{s.colour}" stroke-width="2"{dash}/>')
            if s.markers:
                body += [f'<circle cx="{x:.1f}" cy="{y:.1f}" r="3.5" fill="{s.colour}"/>' for x, y in pts]
    else:
        body.append(svg_text((left + right) / 2, (top + bottom) / 2, "not measured", size=14, colour="#888"))
    body = svg_axes(x_label, y_label) + body
    body += svg_legend([(s.label if s.points else s.label + " — not measured", s.colour if s.points else "",
                         s.dashed, "line") for s in series])
    return svg_document(title, body)


def bar_chart(title, y_label, bars):
    """BARS: label, ratio, goal, goal text, met; the goal a dashed mark across its bar."""
    left, top, right, bottom = PLOT
    bottom -= 16  # room for two-line labels
    values = [v for _, v, goal, _, _ in bars if v is not None] + [goal for _, _, goal, _, _ in bars]
    y_hi = max(values) * 1.2
    step = next(s for s in (0.5, 1, 2, 5, 10, 20, 50, 100, 1e9) if y_hi / s <= 8)

    def y_at(v):
        return bottom - v / y_hi * (bottom - top)

    body = svg_axes(None, y_label, bottom)
    t = 0.0
    while t <= y_hi:
        y = y_at(t)
        body += [svg_line(left, y, right, y, "#e4e4e4"), svg_line(left - 5, y, left, y, "#444"),
                 svg_text(left - 8, y + 4, f"{t:g}x", size=11, anchor="end")]
        t += step
    slot = (right - left) / len(bars)
    for i, (label, value, goal, goal_text, met) in enumerate(bars):
        middle = left + slot * (i + 0.5)
        half = slot * 0.22
        if value is None:
            body.append(svg_text(middle, bottom - 10, "not measured", size=11, colour="#888"))
        else:
            colour = COLOURS["met" if met else "not met"]
            body += [f'<rect x="{middle - half:.1f}" y="{y_at(value):.1f}" width="{2 * half:.1f}" '
                     f'height="{bottom - y_at(value):.1f}" fill="{colour}"/>',
                     svg_text(middle, y_at(value) - 6, f"{value:.2f}x", size=11)]
        body += [svg_line(middle - half - 10, y_at(goal), middle + half + 10, y_at(goal), "#222", width=2,
                          dashed=True),
                 svg_text(middle + half + 12, y_at(goal) + 4, goal_text.replace("keep ", ""), size=10,
                          anchor="start", colour="#444"),
                 svg_text(middle, bottom + 16, label, size=11)]
    body += svg_legend([("met", COLOURS["met"], False, "box"), ("not met", COLOURS["not met"], False, "box"),
                        ("goal", "#222", True, "line")], in_a_row=True)
    return svg_document(title, body)


def points(m, program, family, value):
    """(N, VALUE(program, FAMILY/N)) for every N measured."""
    found = ((n, value(program, f"{family}/{n}")) for n in m.sizes(program, family))
    return [(n, v) for n, v in found if v is not None and v > 0]


def growth_line(first, times_per_doubling, sizes):
    """The cost at every size if it grew TIMES_PER_DOUBLING from the FIRST measured point."""
    n0, y0 = first
    return [(n, y0 * times_per_doubling ** math.log2(n / n0)) for n in sizes]


def world_frame_chart(m):
    frame = [(n, us) for n, us in world_frames_us(m).items() if us is not None and us > 0]
    sizes = [n for n, _ in frame]
    reference = frame[:1]
    series = [
        Series("frame (BM_WorldFrame/N frame_us)", frame, COLOURS["ours"]),
        Series("linear growth (×2 per doubling)", reference and growth_line(frame[0], 2, sizes),
               COLOURS["linear"], dashed=True, markers=False),
        Series(f"goal (×{GROWTH_GOAL} per doubling)", reference and growth_line(frame[0], GROWTH_GOAL, sizes),
               COLOURS["goal"], dashed=True, markers=False),
    ]
    chart = log_log_chart("World frame against cars and props", "cars and props (N)", "frame (µs)", series,
                          WORLD_SIZES)
    absent = [n for n in WORLD_SIZES if n not in sizes]
    return chart, [] if not absent else ["BM_WorldFrame/N"] if not frame else [
        "BM_WorldFrame/" + ", /".join(map(str, absent))]


def physics_step_chart(m):
    def ms(program, name):
        ns = m.time_ns(program, name)
        return None if ns is None else ns / 1e6

    step = points(m, "bench_physics_bench", "BM_PhysicsStep", ms)
    pairs = points(m, "bench_physics_bench", "BM_AllPairsBaseline", ms)
    mixed = points(m, "bench_bullet_bench", "BM_OurPhysicsStep", ms)
    bullet = points(m, "bench_bullet_bench", "BM_BulletCollisionDetection", ms)
    series = [Series("traffic step (BM_PhysicsStep/N)", step, COLOURS["ours"]),
              Series("all pairs tested (BM_AllPairsBaseline/N)", pairs, COLOURS["baseline"]),
              Series("cars and props step (BM_OurPhysicsStep/N)", mixed, COLOURS["goal"]),
              Series("Bullet, detection only (BM_BulletCollisionDetection/N)", bullet, COLOURS["not met"],
                     dashed=True)]
    sizes = sorted({n for n, _ in step + pairs + mixed + bullet})
    chart = log_log_chart("Physics step against bodies", "bodies (N)", "time (ms)", series, sizes)
    missing = [name for name, found in (("BM_PhysicsStep/N", step), ("BM_AllPairsBaseline/N", pairs),
                                        ("BM_OurPhysicsStep/N", mixed), ("BM_BulletCollisionDetection/N", bullet))
               if not found]
    return chart, missing


def ratios_chart(bars):
    chart = bar_chart("Ratios against their goals", "ratio", bars)
    return chart, [label.replace("\n", " ") for label, value, *_ in bars if value is None]


CHARTS = (("world_frame.svg", "frame cost against cars and props, log-log"),
          ("physics_step.svg", "physics steps, Bullet's collision detection and the all-pairs baseline against "
                             "bodies, log-log"),
          ("ratios.svg", "ratios against their goals"))


def write_charts(m, bars, out_dir):
    """Writes the charts into OUT_DIR; returns the report's lines for them."""
    drawn = (world_frame_chart(m), physics_step_chart(m), ratios_chart(bars))
    lines = []
    for (file_name, caption), (svg, missing) in zip(CHARTS, drawn):
        (out_dir / file_name).write_text(svg, encoding="utf-8")
        lines += [f"![{caption}]({file_name})", ""]
        if missing:
            lines += [", ".join(missing) + ": not measured.", ""]
    return lines


def cpu_model():
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


# What the report writes itself: changes to these do not make the tree uncommitted.
OUTPUTS = ("bench/REPORT.md", *(f"bench/{name}" for name, _ in CHARTS))


def committed_tree():
    """The short commit of a tree with nothing uncommitted but the report's own files; None otherwise."""
    try:
        sha = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"], capture_output=True,
                             text=True, check=True).stdout.strip()
        changed = subprocess.run(["git", "-C", str(ROOT), "status", "--porcelain", "--untracked-files=no"],
                                 capture_output=True, text=True, check=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return None
    return sha if all(line[3:] in OUTPUTS for line in changed) else None


def run_facts(runs, repetitions, saved):
    """Repetitions, date and load average of the runs: of now for a fresh run, else as the saved JSON tells."""
    now = datetime.datetime.now().astimezone().strftime("%Y-%m-%d %H:%M %Z")
    load = " ".join(f"{x:.1f}" for x in os.getloadavg())
    if not saved:
        return repetitions, now, f"load average when written: {load}"
    counts = sorted({e["repetitions"] for results in runs for r in results.values() for e in r.get("benchmarks", [])
                     if e.get("aggregate_name") == "median" and "repetitions" in e})
    contexts = sorted((r.get("context", {}) for results in runs for r in results.values()),
                      key=lambda c: c.get("date", ""))
    loads = [c["load_avg"] for c in contexts if c.get("load_avg")]
    dates = [c["date"] for c in contexts if c.get("date")]
    return ("/".join(map(str, counts)) or "the",
            (dates[-1].replace("T", " ") + " (saved JSON)") if dates else "unknown",
            "load average when the first program started: " +
            (" ".join(f"{x:.1f}" for x in loads[0]) if loads else "unknown"))


def write_report(rows, runs, out, facts, chart_lines, sha):
    repetitions, date, load = facts
    met_text = {True: "met", False: "not met", None: "not measured"}
    programs = sorted({p for results in runs for p in results})
    lines = [
        "# Benchmark report",
        "",
        f"Written by `make bench-report` (tools/bench_report/bench_report.py) from {len(runs)} runs of every "
        f"benchmark; a figure is the median of {repetitions} repetitions in a run, given as the lowest to the "
        "highest of the runs, and a goal is met only when every run meets it. Run on this machine:",
        "",
        f"- machine: {os.cpu_count()} cores, {cpu_model()}",
        f"- date: {date}",
        f"- commit: {sha}",
        f"- {load}",
        "",
        "| measure | ours | baseline | ratio | goal | |",
        "|---|---|---|---|---|---|",
    ]
    for measure, ours, baseline, value, goal, met in rows:
        lines.append(f"| {measure} | {ours} | {baseline} | {value} | {goal} | {met_text[met]} |")
    lines += [""] + chart_lines
    lines += ["Programs run: " + (", ".join(programs) or "none") + ".", ""]
    out.write_text("\n".join(lines), encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build" / "release"))
    parser.add_argument("--out", default=str(ROOT / "bench" / "REPORT.md"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--repetitions", type=int, default=3)
    source = parser.add_mutually_exclusive_group()
    source.add_argument("--reuse", action="store_true", help="read the JSON of an earlier run")
    source.add_argument("--from-json", metavar="DIR", help="write the report from the NAME.runK.json files in "
                                                          "DIR; runs nothing")
    args = parser.parse_args()
    if args.runs < 1 or args.repetitions < 1:
        sys.exit("bench_report: --runs and --repetitions are whole numbers from 1 up")
    sha = committed_tree()
    if sha is None:
        sys.exit("bench_report: the tree has changes not committed (or is not a git checkout); commit them first, "
                 "so that the report names what it measured")
    if args.from_json:
        json_dir = Path(args.from_json)
        if not json_dir.is_dir():
            sys.exit(f"bench_report: {json_dir} is not a folder of benchmark JSON")
        runs = read_saved_dir(json_dir)
    else:
        build = Path(args.build)
        if not (build / "bench").is_dir():
            sys.exit(f"bench_report: no benchmarks in {build / 'bench'}; build them first (make build-all)")
        runs = run_benchmarks(build, args.runs, args.repetitions, args.reuse)
    out = Path(args.out)
    per_run = [Medians(results) for results in runs]
    rows, bars = measures(per_run)
    chart_lines = write_charts(Medians.middle_of(per_run), bars, out.parent)
    write_report(rows, runs, out, run_facts(runs, args.repetitions, args.reuse or bool(args.from_json)),
                 chart_lines, sha)
    print(f"wrote {args.out} and its charts {', '.join(name for name, _ in CHARTS)}")
    for measure, _, _, value, goal, met in rows:
        print(f"  {measure}: {value} (goal {goal}){'' if met else ' — not met' if met is False else ''}")


if __name__ == "__main__":
    main()
