"""The variates' figures for bench/compare: qelrng_variates_bench on one core (and its
all-cores fills on every core) and bench/numpy_variates_bench.py on the same core, in one
run; the ratios against the peers with their bounds, the times against their goals, and
a chart of nanoseconds per value by variate, ours beside the peers.

    bench/compare --variates-only      # run and print these alone, write nothing
"""

import json
import statistics
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BINARY = ROOT / "build" / "release" / "bench" / "qelrng_variates_bench"
NUMPY_SCRIPT = ROOT / "bench" / "numpy_variates_bench.py"
METHODS = ("FRY4X64", "XOR64", "PCG64I", "MT64", "MTHYBRID")

# (ours, against, at most): ours / against must not exceed the bound.
RATIOS = [(f"variates/normal/{m}", "variates/normal/peer/boost_ziggurat", 0.35) for m in METHODS]
RATIOS += [(f"variates/exponential/{m}", "variates/exponential/peer/boost_ziggurat", 0.4)
           for m in METHODS]
RATIOS += [(f"variates/integers/{m}", "numpy/PCG64/integers", 0.25) for m in METHODS]
RATIOS += [(f"variates/shuffle/{m}", "numpy/PCG64/shuffle", 0.5) for m in METHODS]
RATIOS += [(f"variates/permutation/{m}", "numpy/PCG64/permutation", 0.5) for m in METHODS]
# Every core against one: at most a tenth of the time.
RATIOS += [(f"variates/{v}/{m}/all_cores", f"variates/{v}/{m}", 0.1)
           for v in ("words", "normal", "integers") for m in ("FRY4X64", "XOR64", "PCG64I")]

# ns per value at most (from a quiet run; the ratios bind).
GOALS = {"normal": 1.0, "exponential": 0.8, "integers": 0.4}


def run_bench(binary, pin, repetitions, name_filter):
    command = ([] if pin is None else ["taskset", "-c", str(pin)]) + [
        str(binary), f"--benchmark_filter={name_filter}",
        f"--benchmark_repetitions={repetitions}", "--benchmark_format=json",
        "--benchmark_min_time=0.2"]
    report = json.loads(subprocess.run(command, check=True, capture_output=True,
                                       text=True).stdout)
    times = {}
    for entry in report["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        name = entry["name"].removesuffix("/real_time")
        times.setdefault(name, []).append(1e9 / entry["items_per_second"])
    return {name: statistics.median(values) for name, values in times.items()}


def run(core, repetitions, binary=BINARY):
    """ns per value of every figure: ours and the C++ peers, then numpy's."""
    if not binary.exists():
        sys.exit(f"{binary} is missing: build the release preset first")
    ns = run_bench(binary, core, repetitions,
                   "^variates/[a-z]+/([A-Z0-9]+|peer/[a-z_0-9]+)/real_time$")
    ns.update(run_bench(binary, None, repetitions, "/all_cores"))
    numpy = subprocess.run(["taskset", "-c", str(core), "/usr/bin/python3", str(NUMPY_SCRIPT),
                            "--repetitions", str(repetitions)],
                           check=True, capture_output=True, text=True)
    ns.update(json.loads(numpy.stdout))
    return ns


def rows(ns):
    out = []
    for ours, against, bound in RATIOS:
        if ours in ns and against in ns:
            ratio = ns[ours] / ns[against]
            out.append((ours, ns[ours], against, ns[against], ratio, bound, ratio <= bound))
    return out


def table(ns):
    lines = ["| ours | ns/value | against | ns/value | ratio | bound | met |",
             "|---|---|---|---|---|---|---|"]
    for ours, a, against, b, ratio, bound, met in rows(ns):
        lines.append(f"| `{ours}` | {a:.2f} | `{against}` | {b:.2f} | {ratio:.2f} | "
                     f"≤ {bound} | {'yes' if met else '**no**'} |")
    lines += ["", "| variate | goal ns/value | fastest of ours | ns/value |", "|---|---|---|---|"]
    for variate, goal in GOALS.items():
        figures = {m: ns[f"variates/{variate}/{m}"] for m in METHODS
                   if f"variates/{variate}/{m}" in ns}
        if figures:
            best = min(figures, key=figures.get)
            lines.append(f"| {variate} | ≤ {goal} | {best} | {figures[best]:.2f} |")
    return "\n".join(lines)


def chart(ns):
    """An SVG bar chart of ns per value: for each variate, our methods and the peers."""
    groups = []
    for variate in ("normal", "exponential", "integers", "uniform", "shuffle", "permutation"):
        bars = [(m, ns[f"variates/{variate}/{m}"]) for m in METHODS
                if f"variates/{variate}/{m}" in ns]
        bars += [(n.split("/")[-1], t) for n, t in sorted(ns.items())
                 if n.startswith(f"variates/{variate}/peer/")]
        bars += [(n.split("/")[1], t) for n, t in sorted(ns.items())
                 if n.startswith("numpy/") and n.endswith(f"/{variate}")]
        if bars:
            groups.append((variate, bars))
    height = 18
    scale = 8.0  # pixels per nanosecond, bars cut at 80 ns
    y = 10
    parts = []
    for variate, bars in groups:
        parts.append(f'<text x="4" y="{y + 12}" font-weight="bold">{variate}</text>')
        y += height
        for label, value in bars:
            width = min(value, 80.0) * scale
            colour = "#3b6ea5" if label in METHODS else "#b0b0b0"
            parts.append(f'<text x="4" y="{y + 12}">{label}</text>'
                         f'<rect x="220" y="{y}" width="{width:.1f}" height="{height - 4}" '
                         f'fill="{colour}"/>'
                         f'<text x="{226 + width:.1f}" y="{y + 12}">{value:.2f} ns</text>')
            y += height
        y += 6
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="960" height="{y + 10}" '
            f'font-family="sans-serif" font-size="12">' + "".join(parts) + "</svg>\n")


def section(ns):
    """The page's section on the variates."""
    return ("\n## Variates\n\n"
            "Fills of 10^7 values into a warm buffer through the C API (bench/variates_bench.cpp), "
            "one core, beside Boost.Random's ziggurats and the standard library's distributions "
            "over an inline `std::mt19937_64` and numpy's Generator (bench/numpy_variates_bench.py) "
            "in the same run; the all-cores fills on every core. `variates/words` is the raw "
            "`next_u64` fill the variates read, their floor.\n\n"
            + table(ns) + "\n\n![ns per value by variate](variates_performance.svg)\n")
