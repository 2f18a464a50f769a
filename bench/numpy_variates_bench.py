#!/usr/bin/python3
"""The peers of the variates in numpy: Generator(PCG64) and Generator(SFC64)'s
standard_normal and standard_exponential into an array made beforehand (`out=`),
integers(0, 1000, 10**7) (numpy has no `out=` for it, so its new 80 MB array is in the
figure), shuffle of 10**7 64-bit integers in place and permutation(10**7). Prints a JSON
object of nanoseconds per value, the median of the repetitions:

    /usr/bin/python3 bench/numpy_variates_bench.py
"""
import argparse
import json

import numpy as np

from value_timing import ns_per_value

SIZE = 10**7


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()
    doubles = np.empty(SIZE)
    items = np.arange(SIZE, dtype=np.int64)
    cases = {}
    for name, bits in (("PCG64", np.random.PCG64), ("SFC64", np.random.SFC64)):
        g = np.random.Generator(bits(1))
        cases[f"numpy/{name}/normal"] = lambda g=g: g.standard_normal(out=doubles)
        cases[f"numpy/{name}/exponential"] = lambda g=g: g.standard_exponential(out=doubles)
        cases[f"numpy/{name}/integers"] = lambda g=g: g.integers(0, 1000, SIZE)
        cases[f"numpy/{name}/shuffle"] = lambda g=g: g.shuffle(items)
        cases[f"numpy/{name}/permutation"] = lambda g=g: g.permutation(SIZE)
    print(json.dumps({name: ns_per_value(draw, args.repetitions, SIZE)
                      for name, draw in cases.items()}, indent=1))


if __name__ == "__main__":
    main()
