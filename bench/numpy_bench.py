#!/usr/bin/python3
"""What a value costs a Python program: numpy's Generator.random(10**7) over numpy's own
PCG64 and MT19937 and over qelrng's MT64 and PCG64I, and qelrng's own bulk draws,
uniform(10**7) and random_raw(10**7), all in one run; each into a new array (`/random`,
`/uniform`, `/random_raw`, the allocation and first touch of its 80 MB included) and into
one array made beforehand (the same names with `_out`), which is what the generator
itself costs; `uniform53_out` is the 53-bit closed-open slot, the bulk path's fastest. Prints a JSON object of nanoseconds per value, the median of the
repetitions. Run with the interpreter the package
was built for and the package on PYTHONPATH:

    PYTHONPATH=build/release/python /usr/bin/python3 bench/numpy_bench.py
"""
import argparse
import json

import numpy as np

from value_timing import ns_per_value

import qelrng

SIZE = 10**7


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repetitions", type=int, default=9)
    args = parser.parse_args()
    numpy_pcg64 = np.random.Generator(np.random.PCG64(1))
    numpy_mt19937 = np.random.Generator(np.random.MT19937(1))
    # SUBKEY64 is taken at the Python door only by its opt-in, with an odd stream.
    progression = {"key": 1, "stream": 1, "allow_progression": True}
    ours = {m: qelrng.BitGenerator(m, seed=1, **(progression if m.startswith("SUBKEY") else {}))
            for m in ("MT64", "PCG64I", "SUBKEY64", "FRY4X64")}
    doubles = np.empty(SIZE)
    words = np.empty(SIZE, dtype=np.uint64)
    cases = {}
    numpy_generators = {"numpy/PCG64": numpy_pcg64, "numpy/MT19937": numpy_mt19937}
    for method in ("MT64", "PCG64I"):
        numpy_generators[f"qelrng/{method}"] = np.random.Generator(ours[method])
    for name, g in numpy_generators.items():
        cases[f"{name}/random"] = lambda g=g: g.random(SIZE)
        cases[f"{name}/random_out"] = lambda g=g: g.random(SIZE, out=doubles)
    for method, g in ours.items():
        cases[f"qelrng/{method}/uniform"] = lambda g=g: g.uniform(SIZE)
        cases[f"qelrng/{method}/uniform_out"] = lambda g=g: g.uniform(out=doubles)
        cases[f"qelrng/{method}/uniform53_out"] = lambda g=g: g.uniform(
            out=doubles, slot="uniform53_closed_open")
        cases[f"qelrng/{method}/random_raw"] = lambda g=g: g.random_raw(SIZE)
        cases[f"qelrng/{method}/random_raw_out"] = lambda g=g: g.random_raw(out=words)
    print(json.dumps({name: ns_per_value(draw, args.repetitions, SIZE)
                      for name, draw in cases.items()}, indent=1))


if __name__ == "__main__":
    main()
