#!/usr/bin/env python3
"""Writes tests/data/ziggurat_reference.txt: words and the values that the exact ziggurat
construction gives them, for tests/variates to measure how far the variates' double and
float arithmetic lands from it.

The exact construction reads a word exactly as the variates do (variates/normal.cpp,
variates/exponential.cpp) but computes in 256-bit arithmetic (mpmath): the layer edges
unrounded, the candidate m * x[i] / 2^b, the wedge's height and the density, and the
normal's tail r + x with x = -log(u1) / r, exactly; refused words continue on the same
SplitMix64 extension words. The inside counts are integers and the same as the tables'.

Each line is `VARIATE WORD VALUE`: VARIATE normal, normal_f32 or exponential, WORD in
hexadecimal, VALUE the construction's value to 25 significant digits. The words are, for
every layer, candidates at and beside the inside count and the largest candidate, then
random words whose candidate is refused (wedges and tails), random words of the base
layer's tail share, and random accepted words.

Usage: scripts/gen_ziggurat_reference.py [output file]
"""

import pathlib
import random
import sys

from mpmath import mp, mpf

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import gen_ziggurat_tables as tables  # noqa: E402  (beside this script)

MASK64 = (1 << 64) - 1


def extension_words(word):
    state = word
    while True:
        state = (state + 0x9E3779B97F4A7C15) & MASK64
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        yield z ^ (z >> 31)


def unit_closed_open(word):
    return mpf(word >> 11) / 2 ** 53


def unit_open_closed(word):
    return mpf((word >> 11) + 1) / 2 ** 53


class Ziggurat:
    def __init__(self, shape, layers, bits, word_bits, shift, sign_bit):
        self.shape, self.layers, self.bits = shape, layers, bits
        self.word_bits, self.shift, self.sign_bit = word_bits, shift, sign_bit
        self.r, _, self.edges = tables.solve(shape, layers)
        self.inside = [int(mp.floor(mpf(2) ** bits * self.edges[i + 1] / self.edges[i])) + 1
                       for i in range(layers)]

    def split(self, word):
        layer = word & (self.layers - 1)
        m = word >> self.shift
        negative = self.sign_bit is not None and (word >> self.sign_bit) & 1 == 1
        return layer, m, negative, m * self.edges[layer] / mpf(2) ** self.bits

    def next_candidate(self, more):
        word = next(more)
        return word >> 32 if self.word_bits == 32 else word

    def wedge_accepts(self, layer, x, word):
        low = self.shape.density(self.edges[layer])
        high = self.shape.density(self.edges[layer + 1])
        return low + unit_closed_open(word) * (high - low) < self.shape.density(x)

    def normal(self, word):
        more = extension_words(word)
        candidate = word
        while True:
            layer, m, negative, x = self.split(candidate)
            sign = -1 if negative else 1
            if m < self.inside[layer]:
                return sign * x
            if layer == 0:
                while True:
                    t = -mp.log(unit_open_closed(next(more))) / self.r
                    y = -mp.log(unit_open_closed(next(more)))
                    if y + y > t * t:
                        return sign * (self.r + t)
            if self.wedge_accepts(layer, x, next(more)):
                return sign * x
            candidate = self.next_candidate(more)

    def exponential(self, word):
        more = extension_words(word)
        candidate = word
        passed = mpf(0)
        while True:
            layer, m, _, x = self.split(candidate)
            if m < self.inside[layer]:
                return passed + x
            if layer == 0:
                passed += self.r
            elif self.wedge_accepts(layer, x, next(more)):
                return passed + x
            candidate = next(more)

    def words(self, rng):
        layer_bits = self.layers.bit_length() - 1
        largest_m = (1 << (self.word_bits - self.shift)) - 1
        chosen = []
        for layer in range(self.layers):
            k = self.inside[layer]
            for m in {0, max(k - 1, 0), k, k + 1, largest_m}:
                if m <= largest_m:
                    between = rng.randrange(1 << (self.shift - layer_bits))
                    chosen.append((m << self.shift) | (between << layer_bits) | layer)
        refused = tail = accepted = 0
        while refused < 800 or tail < 120 or accepted < 200:
            word = rng.getrandbits(self.word_bits)
            layer, m, _, _ = self.split(word)
            if m < self.inside[layer]:
                if accepted < 200:
                    accepted += 1
                    chosen.append(word)
            elif layer == 0:
                if tail < 120:
                    tail += 1
                    chosen.append(word)
            elif refused < 800:
                refused += 1
                chosen.append(word)
        return chosen


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "tests/data/ziggurat_reference.txt")
    rng = random.Random(23)
    lines = ["# variate word exact-construction-value (256-bit mpmath, 25 digits); see "
             "scripts/gen_ziggurat_reference.py"]
    variates = [
        ("normal", Ziggurat(tables.Normal, 256, 52, 64, 12, 8), "normal"),
        ("normal_f32", Ziggurat(tables.Normal, 128, 24, 32, 8, 7), "normal"),
        ("exponential", Ziggurat(tables.Exponential, 256, 52, 64, 12, None), "exponential"),
    ]
    for name, ziggurat, rule in variates:
        value_of = getattr(ziggurat, rule)
        for word in ziggurat.words(rng):
            value = mp.nstr(value_of(word), 25, min_fixed=1, max_fixed=0)
            lines.append(f"{name} 0x{word:x} {value}")
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
