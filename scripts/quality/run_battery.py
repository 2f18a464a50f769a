#!/usr/bin/env python3
"""Runs dieharder on the raw words of qelrng's methods, several methods at once.

Each method's native words (next_u64 for 64-bit methods and RDRAND, next_u32 for 32-bit
and narrower ones) stream from `qelrng draw --format raw --count 0` into dieharder. Every
seeded method is drawn with the same fixed seed, so a run can be repeated; RDRAND takes
no seed. Each finished method's results go into the results file at once (a stopped run
keeps what finished), and the report is written again from the whole file.

    scripts/quality/run_battery.py --jobs 5                  # the whole battery, every method
    scripts/quality/run_battery.py --methods MT64 --tests 12 --seed 7   # a second look
"""

import argparse
import datetime
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor, as_completed

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dieharder  # noqa: E402
import results_store  # noqa: E402
import write_report  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_SEED = 1234567


class RunFailed(Exception):
    pass


class Progress:
    """One line per result and per finished method, from every worker thread."""

    def __init__(self, method_count):
        self.lock = threading.Lock()
        self.started = time.monotonic()
        self.method_count = method_count
        self.finished = 0
        self.result_counts = {}

    def _print(self, text):
        elapsed = int(time.monotonic() - self.started)
        print(f"[{elapsed // 3600}:{elapsed // 60 % 60:02}:{elapsed % 60:02}] {text}",
              flush=True)

    def result(self, method, row):
        with self.lock:
            n = self.result_counts[method] = self.result_counts.get(method, 0) + 1
            self._print(f"{method:9} #{n:<3} {row['test']} {row['ntup']}: "
                        f"p={row['p_value']:.6f} {row['verdict']}")

    def done(self, method, text):
        with self.lock:
            self.finished += 1
            self._print(f"{method:9} {text} ({self.finished} of {self.method_count} methods "
                        "finished)")


def catalogue(qelrng):
    try:
        listing = subprocess.run([qelrng, "methods", "--format", "json"],
                                 capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as problem:
        sys.exit(f"run_battery: cannot list the methods with {qelrng} ({problem}); build it "
                 "with cmake --preset release && cmake --build --preset release, or name it "
                 "with --qelrng")
    return json.loads(listing)


def native_slot(word_width):
    """The slot that yields a method's own words; RDRAND (width 0) draws 64-bit words."""
    return "next_u32" if 0 < word_width <= 32 else "next_u64"


def draw_command(qelrng, name, slot, seed):
    seed_args = [] if seed is None else ["--seed", str(seed)]
    return [qelrng, "draw", "--method", name, *seed_args, "--slot", slot, "--format", "raw",
            "--count", "0"]


def tail(file, lines=5):
    file.seek(0)
    return " / ".join(file.read().decode(errors="replace").strip().splitlines()[-lines:])


def stream_into_dieharder(qelrng, name, entry, test, progress):
    """Streams one method into one dieharder test (None: the battery); its result rows."""
    with tempfile.TemporaryFile() as draw_err, tempfile.TemporaryFile() as test_err:
        draw = subprocess.Popen(draw_command(qelrng, name, entry["slot"], entry["seed"]),
                                stdout=subprocess.PIPE, stderr=draw_err)
        battery = subprocess.Popen(dieharder.command(test), stdin=draw.stdout,
                                   stdout=subprocess.PIPE, stderr=test_err, text=True)
        # Only dieharder holds the pipe now, so the draw ends when dieharder does.
        draw.stdout.close()
        rows = []
        for line in battery.stdout:
            row = dieharder.parse_row(line)
            if row is not None:
                rows.append(row)
                progress.result(name, row)
        battery.wait()
        draw.wait()
        if battery.returncode != 0 or not rows:
            raise RunFailed(f"dieharder exited {battery.returncode} with {len(rows)} results: "
                            f"{tail(test_err)} (qelrng draw exited {draw.returncode}: "
                            f"{tail(draw_err)})")
    return rows


def run_method(qelrng, name, entry, tests, progress):
    """The run of the battery (tests None) or of each chosen test in turn on one method."""
    rows = [row for test in ([None] if tests is None else tests)
            for row in stream_into_dieharder(qelrng, name, entry, test, progress)]
    return {"seed": entry["seed"], "tests": results_store.ALL_TESTS if tests is None else tests,
            "finished": datetime.datetime.now(datetime.timezone.utc).isoformat(
                timespec="seconds"),
            "results": rows}


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qelrng", default=os.path.join(REPO, "build/release/cli/qelrng"),
                        help="the qelrng tool (default: the release build's)")
    parser.add_argument("--methods", default="all",
                        help="comma-separated method names, or all (default)")
    parser.add_argument("--tests", default="all",
                        help="comma-separated dieharder test numbers (dieharder -l), or all "
                             "for the whole battery (default)")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED,
                        help=f"seed of every seeded method (default {DEFAULT_SEED})")
    parser.add_argument("--jobs", type=int, default=os.cpu_count(),
                        help="methods run at once (default: one per core)")
    parser.add_argument("--docs", default=os.path.join(REPO, "docs"),
                        help="where quality.md and quality/ (results, chart) live "
                             "(default: the repository's docs/)")
    args = parser.parse_args()
    if args.jobs < 1:
        parser.error("--jobs must be at least 1")
    return args


def chosen_methods(methods_arg, listed):
    if methods_arg == "all":
        return listed
    names = methods_arg.split(",")
    known = [m["name"] for m in listed]
    unknown = [n for n in names if n not in known]
    if unknown:
        sys.exit(f"run_battery: unknown method {', '.join(unknown)}; qelrng methods lists "
                 f"{', '.join(known)}")
    # In the tool's order, so that the results file lists methods alike however chosen.
    return [m for m in listed if m["name"] in names]


def chosen_tests(tests_arg):
    if tests_arg == "all":
        return None
    try:
        return [int(t) for t in tests_arg.split(",")]
    except ValueError:
        sys.exit(f"run_battery: --tests takes test numbers or all, not {tests_arg}")


def main():
    args = parse_args()
    methods = chosen_methods(args.methods, catalogue(args.qelrng))
    tests = chosen_tests(args.tests)
    results_path = write_report.results_path(args.docs)

    store = results_store.load(results_path)
    try:
        store["dieharder"] = dieharder.version()
    except RuntimeError as problem:
        sys.exit(f"run_battery: {problem}")
    for m in methods:
        seed = args.seed if "seed" in m["takes"] else None
        results_store.plan(store, m["name"], m["word_width"], native_slot(m["word_width"]),
                           seed)
    results_store.save(store, results_path)

    progress = Progress(len(methods))
    failures = []
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = {pool.submit(run_method, args.qelrng, m["name"], store["methods"][m["name"]],
                            tests, progress): m["name"] for m in methods}
        for finished in as_completed(runs):
            name = runs[finished]
            try:
                run = finished.result()
            except RunFailed as problem:
                failures.append(name)
                progress.done(name, f"did not run: {problem}")
                continue
            # Only this thread touches the store and the files.
            results_store.record(store, name, run)
            results_store.save(store, results_path)
            write_report.write_all(store, args.docs)
            c = results_store.counts(run)
            progress.done(name, f"{c['PASSED']} passed, {c['WEAK']} weak, "
                                f"{c['FAILED']} failed")
    if failures:
        sys.exit(f"run_battery: no results from {', '.join(failures)}")


if __name__ == "__main__":
    main()
