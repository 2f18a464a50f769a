#!/usr/bin/env python3
"""Writes tests/data/deterministic_math_reference.txt: inputs of the variates' exp and log
with their values in 256-bit arithmetic (mpmath), for tests/variates to measure the
deterministic functions' error in units in the last place.

Each line is `exp X VALUE` or `log X VALUE`: X a double as a C99 hexadecimal float, VALUE
the function's exact value to 40 significant digits. The inputs cover the ranges the
variates use (exp on [-8, 0] for the normal and exponential densities, log on
[2^-53, 1] for the normal's tail), the whole domain of each function more sparsely, and
the places where the argument reduction changes: around (k + 1/2) ln 2 for exp, where the
reduced argument is largest, and around powers of two and sqrt(2) for log.

Usage: scripts/gen_deterministic_math_reference.py [output file]
"""

import math
import pathlib
import random
import sys

from mpmath import mp, mpf

mp.prec = 256


def neighbours(x, steps=2):
    """x and the doubles up to `steps` places either side of it."""
    values = {x}
    below = above = x
    for _ in range(steps):
        below = math.nextafter(below, -math.inf)
        above = math.nextafter(above, math.inf)
        values.update((below, above))
    return values


def exp_inputs(rng):
    xs = {0.0, -0.0, -708.0, 709.0, -1e-300, 1e-300, -2.0 ** -30, 2.0 ** -30}
    ln2 = mp.log(2)
    for k in range(-1021, 1023):
        edge = float((k + mpf(1) / 2) * ln2)
        if -708 <= edge <= 709 and (abs(k) <= 24 or k % 97 == 0):
            xs.update(neighbours(edge))
    xs.update(-rng.uniform(0, 8) for _ in range(1200))
    xs.update(-0.5 * x * x for x in (rng.uniform(0, 3.7) for _ in range(400)))
    xs.update(rng.uniform(-708, 709) for _ in range(200))
    return sorted(x for x in xs if -708 <= x <= 709)


def log_inputs(rng):
    xs = {1.0, math.nextafter(1.0, 0), math.nextafter(1.0, 2), 2.0 ** -1022, sys.float_info.max}
    for e in range(-60, 61):
        xs.update(neighbours(2.0 ** e, 1))
        xs.update(neighbours(math.sqrt(2) * 2.0 ** e, 2))
    for k in range(1, 200):
        xs.add(k * 2.0 ** -53)  # the tail's smallest uniforms
    xs.update(2.0 ** -rng.uniform(0, 53) for _ in range(1200))  # (0, 1] by magnitude
    xs.update(1 + rng.uniform(-2 ** -10, 2 ** -10) for _ in range(150))  # near 1
    xs.update(2.0 ** rng.uniform(-1022, 1023) for _ in range(200))
    return sorted(xs)


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                       "tests/data/deterministic_math_reference.txt")
    rng = random.Random(23)
    lines = ["# function input exact-value (256-bit mpmath, 40 digits); see "
             "scripts/gen_deterministic_math_reference.py"]
    lines += [f"exp {x.hex()} {mp.nstr(mp.exp(mpf(x)), 40, min_fixed=1, max_fixed=0)}"
              for x in exp_inputs(rng)]
    lines += [f"log {x.hex()} {mp.nstr(mp.log(mpf(x)), 40, min_fixed=1, max_fixed=0)}"
              for x in log_inputs(rng)]
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
