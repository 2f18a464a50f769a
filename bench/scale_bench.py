#!/usr/bin/python3
"""What starting a piece of a stream costs, and a dask array against dask's own, in one run:

- Twister advance: MT32's and MT64's advance by 2^20, 2^64 - 1 and random distances below
  2^128, against numpy's MT19937.jumped() (a jump of 2^128) in the same run.
- Chunk start-up: what a qelrng.dask chunk pays before it fills (a bit generator restored
  from the array's snapshot and advanced to a random offset below 2^40 values, or 2^28
  within a shorter period), against a
  fill of 2^20 normals, for every method the dask module takes.
- Dask: the sum of a 2^28-value standard normal array on a LocalCluster of 4 worker
  processes, qelrng.dask (FRY4X64) against dask.array.random.RandomState().standard_normal
  with the same chunks.

Prints the figures as JSON, and with --markdown FILE writes them as the section "Beyond one
machine" that docs/performance.md carries. Run with the interpreter the package was built
for and the package on PYTHONPATH:

    PYTHONPATH=build/release/python /usr/bin/python3 bench/scale_bench.py
"""
import argparse
import json
import random
import statistics
import time

import numpy as np

import qelrng
import qelrng.dask

DASK_VALUES = 2**28
DASK_CHUNK = 2**23
STARTUP_FILL = 2**20
MINIMUM_SECONDS = 0.2


def median_seconds(action, repetitions):
    action()  # code and tables warm
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def twister_advance(repetitions):
    rows = {}
    numpy_jump = median_seconds(lambda: np.random.MT19937(1).jumped(), repetitions)
    rows["numpy MT19937.jumped()"] = {"ms": numpy_jump * 1e3}
    chooser = random.Random(7)
    distances = {"2^20": [2**20], "2^64 - 1": [2**64 - 1],
                 "random below 2^128": [chooser.randrange(2**128) for _ in range(16)]}
    for method in ("MT32", "MT64"):
        bits = qelrng.BitGenerator(method, seed=1)
        for name, values in distances.items():
            spent = statistics.median(
                median_seconds(lambda d=d: bits.advance(d), repetitions) for d in values)
            worst = max(median_seconds(lambda d=d: bits.advance(d), repetitions)
                        for d in values)
            rows[f"{method} advance by {name}"] = {
                "ms": spent * 1e3, "worst ms": worst * 1e3, "ratio to numpy": spent / numpy_jump}
    return rows


def chunk_startup(repetitions):
    rows = {}
    chooser = random.Random(11)
    for method in qelrng.methods():
        try:
            source = qelrng.BitGenerator(method, seed=3)
            qelrng.dask.Generator(source)
        except ValueError:
            continue  # not one the dask module takes
        snapshot = source.state["state"]["snapshot"]
        per_value = qelrng.dask._native_words(source, "standard_normal", 64)
        # Below 2^40 values, or below 2^28 where the period is shorter (PCG32I, RANUNI,
        # SUBKEY32).
        offset = chooser.randrange(2**40)
        try:
            qelrng.dask._restored(method, snapshot).advance(offset * per_value)
        except ValueError:
            offset = chooser.randrange(2**28)

        def start():
            bits = qelrng.dask._restored(method, snapshot)
            bits.advance(offset * per_value)

        values = np.empty(STARTUP_FILL)
        filler = qelrng.Generator(qelrng.BitGenerator(method, seed=3))
        fill = median_seconds(lambda: filler.standard_normal(out=values), repetitions)
        began = median_seconds(start, repetitions)
        rows[method] = {"start-up ms": began * 1e3, "fill of 2^20 normals ms": fill * 1e3,
                        "ratio": began / fill}
    return rows


def dask_normals(repetitions):
    import dask.array as da
    from distributed import Client, LocalCluster

    with LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, \
            Client(cluster, set_as_default=False) as client:
        seeds = iter(range(1, 10**6))

        def ours():
            # A seed of its own each time: an array of the same start, shape and chunks has
            # the same task names, and the cluster would hand back a result it still holds.
            source = qelrng.BitGenerator("FRY4X64", seed=next(seeds))
            array = qelrng.dask.Generator(source).standard_normal(DASK_VALUES,
                                                                   chunks=DASK_CHUNK)
            client.compute(array.sum()).result()

        def theirs():
            array = da.random.RandomState(5).standard_normal(DASK_VALUES, chunks=DASK_CHUNK)
            client.compute(array.sum()).result()

        mine = median_seconds(ours, repetitions)
        peer = median_seconds(theirs, repetitions)
    return {"qelrng.dask FRY4X64": {"s": mine, "ratio to dask": mine / peer},
            "dask.array.random.RandomState": {"s": peer}}


def markdown(figures):
    lines = ["## Beyond one machine", "",
             "From `bench/scale_bench.py`, one run: a Twister's advance against numpy's"
             " `MT19937.jumped()`, what a `qelrng.dask` chunk pays before it fills against a"
             " fill of 2^20 normals, and a 2^28-value normal array on a LocalCluster of 4"
             " worker processes against `dask.array.random.RandomState().standard_normal`"
             f" with the same chunks ({DASK_CHUNK} values).", "",
             "| advance | ms (median) | worst ms | ratio to numpy's jumped() |",
             "|---|---|---|---|"]
    for name, row in figures["twister_advance"].items():
        lines.append(f"| {name} | {row['ms']:.3f} | {row.get('worst ms', row['ms']):.3f} |"
                     f" {row.get('ratio to numpy', 1.0):.2f} |")
    lines += ["", "| method | chunk start-up ms | 2^20 normals ms | ratio |", "|---|---|---|---|"]
    for name, row in figures["chunk_startup"].items():
        lines.append(f"| {name} | {row['start-up ms']:.3f} |"
                     f" {row['fill of 2^20 normals ms']:.3f} | {row['ratio']:.3f} |")
    lines += ["", "| 2^28 normals, 4 workers | s (median) | ratio to dask |", "|---|---|---|"]
    for name, row in figures["dask"].items():
        lines.append(f"| {name} | {row['s']:.3f} | {row.get('ratio to dask', 1.0):.2f} |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--markdown", help="write the section to this file")
    args = parser.parse_args()
    figures = {"twister_advance": twister_advance(args.repetitions),
               "chunk_startup": chunk_startup(args.repetitions),
               "dask": dask_normals(max(3, args.repetitions // 2))}
    print(json.dumps(figures, indent=1))
    if args.markdown:
        with open(args.markdown, "w") as out:
            out.write(markdown(figures))


if __name__ == "__main__":
    main()
