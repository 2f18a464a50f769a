#!/usr/bin/env python3
"""qelrng.Generator against numpy's Generator(PCG64), one core, 10**7 values into a warm
buffer, in one run: each draw is the median of its repetitions, and its ratio to numpy's
same draw is what counts (the machine is shared and noisy). Prints one line a draw and
method: `draw method ns/value ratio`."""
import argparse
import statistics
import time

import numpy as np

import qelrng

DRAWS = {
    "standard_normal": lambda g, out: g.standard_normal(out=out),
    "random": lambda g, out: g.random(out=out),
    "standard_exponential": lambda g, out: g.standard_exponential(out=out),
    "integers_0_1000": lambda g, out: g.integers(0, 1000, out.size),
    "permutation": lambda g, out: g.permutation(out.size),
}


def median_seconds(draw, generator, out, repetitions):
    draw(generator, out)  # warm the buffer and the code
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        draw(generator, out)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=10**7)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--methods", default="FRY4X64,FRY2X64,MT64,PCG64I,XOR4096")
    args = parser.parse_args()
    out = np.empty(args.count)
    peer = np.random.Generator(np.random.PCG64(1))
    for name, draw in DRAWS.items():
        against = median_seconds(draw, peer, out, args.repetitions)
        print(f"{name} numpy_PCG64 {against / args.count * 1e9:.2f} 1.00")
        for method in args.methods.split(","):
            ours = qelrng.Generator(qelrng.BitGenerator(method, seed=1))
            seconds = median_seconds(draw, ours, out, args.repetitions)
            print(f"{name} {method} {seconds / args.count * 1e9:.2f} {seconds / against:.2f}")


if __name__ == "__main__":
    main()
