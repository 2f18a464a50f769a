"""The words numpy draws from every method: numpy's legacy RandomState over MT32 equal to
numpy's own RandomState value for value, each width's doubles and 32-bit and 64-bit words
built by their rule from the method's own words, doubles at full resolution, and numpy's
rejection loops ending on every method."""
import subprocess
import sys

import numpy as np
import pytest

import qelrng
from opened import METHODS, NARROW, PROGRESSIONS, SEEDED, WIDE, open_method

# numpy's legacy distributions, each drawn through the bit generator's record: next_double
# (random_sample, the legacy gauss and the rejection samplers), next_uint32 (randint,
# choice, permutation) and next_uint64 (64-bit ranges).
LEGACY_DRAWS = {
    "random_sample": lambda r: r.random_sample(200),
    "standard_normal": lambda r: r.standard_normal(201),
    "normal": lambda r: r.normal(3.0, 2.0, 50),
    "randint": lambda r: r.randint(0, 1000, 300),
    "randint_64_bit": lambda r: r.randint(0, 2**40, 100, dtype=np.int64),
    "uniform": lambda r: r.uniform(-1.0, 4.0, 100),
    "gamma": lambda r: r.gamma(0.7, size=100),
    "beta": lambda r: r.beta(0.5, 3.0, 100),
    "exponential": lambda r: r.exponential(2.0, 100),
    "poisson": lambda r: r.poisson(40.0, 100),
    "binomial": lambda r: r.binomial(100, 0.3, 100),
    "standard_t": lambda r: r.standard_t(5.0, 100),
    "choice": lambda r: r.choice(1000, 50),
    "choice_without_replacement": lambda r: r.choice(60, 30, replace=False),
    "permutation": lambda r: r.permutation(500),
    "bytes": lambda r: np.frombuffer(r.bytes(64), dtype=np.uint8),
}


@pytest.mark.parametrize("seed", [1, 5489, 2**32 - 1])
@pytest.mark.parametrize("draw", list(LEGACY_DRAWS), ids=list(LEGACY_DRAWS))
def test_mt32_under_randomstate_is_numpys_legacy_mt19937(seed, draw):
    ours = np.random.RandomState(qelrng.BitGenerator("MT32", seed=seed))
    numpys = np.random.RandomState(seed)
    for _ in range(2):  # the second round starts mid-way through MT19937's block
        assert np.array_equal(LEGACY_DRAWS[draw](ours), LEGACY_DRAWS[draw](numpys))


def words32(method, seed, count):
    """The method's next_u32 words, from its next_u64 words (first word high) or, on a
    64-bit method, as numpy's buffer splits them: low half first."""
    raw = open_method(method, seed).random_raw((count + 1) // 2)
    high, low = raw >> np.uint64(32), raw & np.uint64(0xFFFFFFFF)
    pairs = (high, low) if method not in WIDE else (low, high)
    return np.stack(pairs, axis=1).ravel()[:count].astype(np.uint64)


@pytest.mark.parametrize("method", [m for m in SEEDED if m in WIDE])
def test_wide_methods_give_numpy_their_words_and_their_53_bit_doubles(method):
    raw = open_method(method, 11).random_raw(300)
    assert np.array_equal(np.random.Generator(open_method(method, 11)).random(300),
                          (raw >> np.uint64(11)).astype(np.float64) * 2.0**-53)
    full64 = np.random.Generator(open_method(method, 11)).integers(0, 2**64, 300, np.uint64,
                                                                   endpoint=False)
    assert np.array_equal(full64, raw)
    full32 = np.random.Generator(open_method(method, 11)).integers(0, 2**32, 301, np.uint32)
    assert np.array_equal(full32, words32(method, 11, 301))


@pytest.mark.parametrize("method", sorted(NARROW))
def test_narrow_methods_build_doubles_from_two_words_as_mt19937(method):
    words = words32(method, 11, 600)
    a, b = words[0::2] >> np.uint64(5), words[1::2] >> np.uint64(6)
    expected = (a.astype(np.float64) * 67108864.0 + b.astype(np.float64)) / 2.0**53
    assert np.array_equal(np.random.Generator(open_method(method, 11)).random(300), expected)
    full32 = np.random.Generator(open_method(method, 11)).integers(0, 2**32, 600, np.uint32)
    assert np.array_equal(full32, words)
    full64 = np.random.Generator(open_method(method, 11)).integers(0, 2**64, 100, np.uint64)
    assert np.array_equal(full64, open_method(method, 11).random_raw(100))


def test_ranuni_words_are_assembled_from_whole_draws():
    draws = [int(w) for w in words32("RANUNI", 5, 600)]
    assert max(draws) < 2**31
    rng = np.random.Generator(open_method("RANUNI", 5))
    uint32 = [(draws[i] << 1) | (draws[i + 1] >> 30) for i in range(0, 600, 2)]
    assert rng.integers(0, 2**32, 300, np.uint32).tolist() == uint32
    rng = np.random.Generator(open_method("RANUNI", 5))
    uint64 = [(draws[i] << 33) | (draws[i + 1] << 2) | (draws[i + 2] >> 29)
              for i in range(0, 597, 3)]
    assert rng.integers(0, 2**64, 199, np.uint64).tolist() == uint64
    rng = np.random.Generator(open_method("RANUNI", 5))
    doubles = [((draws[i] << 22) | (draws[i + 1] >> 9)) * 2.0**-53 for i in range(0, 600, 2)]
    assert rng.random(300).tolist() == doubles


@pytest.mark.parametrize("method", [m for m in METHODS if m not in PROGRESSIONS])
def test_every_random_method_gives_full_resolution_doubles_and_full_width_words(method):
    rng = np.random.Generator(open_method(method))
    values = rng.random(20000)
    # A double of 32 bits is a multiple of 2**-32; a 53-bit one is so once in 2**21.
    assert np.count_nonzero(values * 2.0**32 == np.floor(values * 2.0**32)) < 5
    assert values.max() > 0.99 and values.min() < 0.01
    words = rng.integers(0, 2**32, 20000, dtype=np.uint32)
    changing = np.bitwise_or.reduce(words) & ~np.bitwise_and.reduce(words)
    assert changing == 0xFFFFFFFF, f"{method}: only bits {changing:#x} change"
    assert set(rng.integers(0, 10, 2000)) == set(range(10))
    assert set(rng.integers(0, 3, 300)) == {0, 1, 2}


# numpy's rejection loops (permutation, shuffle, choice without replacement, bounded
# integers of every width) and the legacy RandomState's, run in a child that must finish.
# A progression's values are no random sample: only their range is checked.
NUMPY_LOOPS = """
import sys
import numpy as np
sys.path.insert(0, sys.argv[2])
from opened import PROGRESSIONS, open_method
bits = open_method(sys.argv[1])
covers = (lambda values, wanted: set(values) <= wanted) if sys.argv[1] in PROGRESSIONS else (
    lambda values, wanted: set(values) == wanted)
for rng in (np.random.Generator(bits), np.random.RandomState(bits)):
    assert sorted(rng.permutation(100)) == list(range(100))
    items = np.arange(1000)
    rng.shuffle(items)
    assert sorted(items) == list(range(1000))
    assert len(set(rng.choice(200, 100, replace=False))) == 100
for dtype in (np.int8, np.uint16, np.int32, np.uint64):
    assert covers(np.random.Generator(bits).integers(0, 3, 300, dtype=dtype), {0, 1, 2})
assert covers(np.random.RandomState(bits).randint(0, 3, 300), {0, 1, 2})
print("done")
"""


@pytest.mark.parametrize("method", METHODS)
def test_numpys_rejection_loops_end_on_every_method(method, tmp_path):
    here = __file__.rsplit("/", 1)[0]
    done = subprocess.run([sys.executable, "-c", NUMPY_LOOPS, method, here], timeout=120,
                          capture_output=True, text=True)
    assert done.returncode == 0 and done.stdout == "done\n", done.stderr
