#!/usr/bin/env python3
"""Runs dieharder on the raw words of qelrng's methods, several methods at once.

Each method's native words (next_u64 for 64-bit methods and RDRAND, next_u32 for 32-bit
and narrower ones) stream from `qelrng draw --format raw --count 0` into dieharder. Every
seeded method is drawn with the same fixed seed, so a run can be repeated; RDRAND takes
no seed. Each finished method's results go into the results file at once (a stopped run
keeps what finished), and the report is written again from the whole file.

    scripts/quality/run_battery.py --jobs 5                  # the whole battery, every method
    scripts/quality/run_battery.py --methods MT64 --tests 203:26 --seed 7   # a second look
"""

import argparse
import datetime
import json
import os
import re
import signal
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


def draw_args(name, slot, seed):
    """qelrng's arguments for a method's raw words. The seed is given to the session's
    options as well as to the method: a method's seeding may leave a state word as the
    session's first generator left it (SUBKEY's key), and that must repeat too."""
    seed_args = [] if seed is None else ["--option-text", f"RNGSEED={seed}", "--seed", str(seed)]
    return ["draw", *seed_args, "--method", name, "--slot", slot, "--format", "raw",
            "--count", "0"]


class Streams:
    """The draw and dieharder processes running, so that a stopped run ends them all."""

    def __init__(self):
        self.lock = threading.Lock()
        self.running = set()
        self.stopped = False

    def start(self, *args, **kwargs):
        with self.lock:
            if self.stopped:
                raise RunFailed("the run was stopped")
            process = subprocess.Popen(*args, **kwargs)
            self.running.add(process)
            return process

    def finish(self, process):
        process.wait()
        with self.lock:
            self.running.discard(process)

    def stop_all(self):
        with self.lock:
            self.stopped = True
            for process in self.running:
                process.kill()


def tail(file, lines=5):
    file.seek(0)
    return " / ".join(file.read().decode(errors="replace").strip().splitlines()[-lines:])


def stream_into_dieharder(streams, qelrng, name, draw_arguments, test, progress):
    """Streams one method into one dieharder test (None: the battery); its result rows."""
    with tempfile.TemporaryFile() as draw_err, tempfile.TemporaryFile() as test_err:
        draw = streams.start([qelrng, *draw_arguments], stdout=subprocess.PIPE,
                             stderr=draw_err)
        try:
            battery = streams.start(dieharder.command(test), stdin=draw.stdout,
                                    stdout=subprocess.PIPE, stderr=test_err, text=True)
        finally:
            # Only dieharder holds the pipe now, so the draw ends when dieharder does.
            draw.stdout.close()
        rows = []
        for line in battery.stdout:
            row = dieharder.parse_row(line)
            if row is not None:
                rows.append(row)
                progress.result(name, row)
        streams.finish(battery)
        streams.finish(draw)
        if battery.returncode != 0 or not rows:
            raise RunFailed(f"dieharder exited {battery.returncode} with {len(rows)} results: "
                            f"{tail(test_err)} (qelrng draw exited {draw.returncode}: "
                            f"{tail(draw_err)})")
    return rows


def run_method(streams, qelrng, name, entry, tests, progress):
    """The run of the battery (tests None) or of each chosen test in turn on one method."""
    arguments = draw_args(name, entry["slot"], entry["seed"])
    rows = [row for test in ([None] if tests is None else tests)
            for row in stream_into_dieharder(streams, qelrng, name, arguments, test, progress)]
    return {"seed": entry["seed"], "tests": results_store.ALL_TESTS if tests is None else tests,
            "draw": "qelrng " + " ".join(arguments),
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
                        help="comma-separated dieharder test numbers (dieharder -l), each "
                             "with :NTUPLE for one ntuple value, or all for the whole "
                             "battery (default)")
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
    tests = tests_arg.split(",")
    if not all(re.fullmatch(r"\d+(:\d+)?", t) for t in tests):
        sys.exit(f"run_battery: --tests takes test numbers (NUMBER or NUMBER:NTUPLE) or all, "
                 f"not {tests_arg}")
    return tests


def record_as_finished(runs, store, docs, progress, failures):
    """Saves each method's run and writes the report again as soon as the run ends.
    Only this thread touches the store and the files."""
    results_path = write_report.results_path(docs)
    for finished in as_completed(runs):
        name = runs[finished]
        try:
            run = finished.result()
        except RunFailed as problem:
            failures.append(name)
            progress.done(name, f"did not run: {problem}")
            continue
        results_store.record(store, name, run)
        results_store.save(store, results_path)
        write_report.write_all(store, docs)
        c = results_store.counts(run)
        progress.done(name, f"{c['PASSED']} passed, {c['WEAK']} weak, "
                            f"{c['FAILED']} failed")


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
    streams = Streams()
    # A stopped run ends its processes too; every finished method is already saved.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("run_battery: stopped"))
    failures = []
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = {pool.submit(run_method, streams, args.qelrng, m["name"],
                            store["methods"][m["name"]], tests, progress): m["name"]
                for m in methods}
        try:
            record_as_finished(runs, store, args.docs, progress, failures)
        except BaseException:
            pool.shutdown(wait=False, cancel_futures=True)
            streams.stop_all()
            raise
    if failures:
        sys.exit(f"run_battery: no results from {', '.join(failures)}")


if __name__ == "__main__":
    main()
