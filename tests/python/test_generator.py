"""qelrng.Generator: numpy's Generator whose random, standard_normal, normal,
standard_exponential, exponential, integers, shuffle and permutation are the engine's
fills. A fill equals value-by-value draws and is the same on every thread count; array
parameters give what scalar ones give; numpy's dtypes, shapes, out= and errors are kept;
everything else is numpy's; it pickles."""
import copy
import os
import pickle
import subprocess
import threading

import numpy as np
import pytest

import qelrng
from opened import METHODS, PROGRESSIONS, open_method

CLI = os.environ.get("QELRNG_CLI", "qelrng")


def twins(method="FRY4X64", seed=17, threads=1):
    return (qelrng.Generator(open_method(method, seed), threads=threads),
            qelrng.Generator(open_method(method, seed)))


FILLS = {
    "random": (lambda g, n: g.random(n), lambda g: g.random()),
    "random_float32": (lambda g, n: g.random(n, dtype=np.float32),
                       lambda g: g.random(dtype=np.float32)),
    "standard_normal": (lambda g, n: g.standard_normal(n), lambda g: g.standard_normal()),
    "standard_normal_float32": (lambda g, n: g.standard_normal(n, dtype=np.float32),
                                lambda g: g.standard_normal(dtype=np.float32)),
    "normal": (lambda g, n: g.normal(3.0, 0.5, n), lambda g: g.normal(3.0, 0.5)),
    "standard_exponential": (lambda g, n: g.standard_exponential(n),
                             lambda g: g.standard_exponential()),
    "exponential": (lambda g, n: g.exponential(2.5, n), lambda g: g.exponential(2.5)),
    "integers": (lambda g, n: g.integers(-5, 1000, n), lambda g: g.integers(-5, 1000)),
    "integers_int32": (lambda g, n: g.integers(0, 7, n, dtype=np.int32),
                       lambda g: g.integers(0, 7, dtype=np.int32)),
    "integers_uint64_full": (lambda g, n: g.integers(0, 2**64 - 1, n, np.uint64, True),
                             lambda g: g.integers(0, 2**64 - 1, None, np.uint64, True)),
    "integers_uint8": (lambda g, n: g.integers(0, 256, n, dtype=np.uint8),
                       lambda g: g.integers(0, 256, dtype=np.uint8)),
}


@pytest.mark.parametrize("method", ["FRY4X64", "MT64", "MTHYBRID", "PCG32I", "SUBKEY64"])
@pytest.mark.parametrize("fill", list(FILLS))
def test_a_fill_equals_value_by_value_draws_on_any_thread_count(method, fill):
    whole, single = FILLS[fill]
    many, one_by_one = twins(method, threads=4)
    values = whole(many, 3000)
    assert values.shape == (3000,)
    assert np.array_equal(values, [single(one_by_one) for _ in range(3000)])
    assert np.array_equal(whole(many, 50000), whole(twins(method)[1], 53000)[3000:])


@pytest.mark.parametrize("call,dtype,shape", [
    (lambda g: g.random((2, 3)), np.float64, (2, 3)),
    (lambda g: g.random(size=(), dtype=np.float32), np.float32, ()),
    (lambda g: g.standard_normal((4, 0)), np.float64, (4, 0)),
    (lambda g: g.normal([1.0, 2.0], 3.0), np.float64, (2,)),
    (lambda g: g.normal(0.0, [[1.0], [2.0]], size=(2, 3)), np.float64, (2, 3)),
    (lambda g: g.exponential([1.0, 2.0, 3.0]), np.float64, (3,)),
    (lambda g: g.standard_exponential(5, dtype=np.float32), np.float32, (5,)),
    (lambda g: g.integers(10, size=(3, 2), dtype=np.int16), np.int16, (3, 2)),
    (lambda g: g.integers([0, 5], [3, 9]), np.int64, (2,)),
    (lambda g: g.integers(0, 2, 8, dtype=bool), np.bool_, (8,)),
    (lambda g: g.integers(5, 5, size=0), np.int64, (0,)),
    (lambda g: g.permutation(6), np.int64, (6,)),
    (lambda g: g.permutation(np.ones((3, 2), np.float32)), np.float32, (3, 2)),
])
def test_dtypes_and_shapes_are_numpys(call, dtype, shape):
    ours = call(twins()[0])
    numpys = call(np.random.Generator(np.random.PCG64(1)))
    assert (ours.dtype, ours.shape) == (np.dtype(dtype), shape)
    assert (numpys.dtype, numpys.shape) == (ours.dtype, ours.shape)


def test_scalars_are_numpys_types():
    rng = twins()[0]
    assert type(rng.random()) is float and type(rng.standard_normal()) is float
    assert type(rng.normal(np.inf)) is float and type(rng.exponential()) is float
    assert type(rng.integers(9)) is np.int64 and type(rng.integers(9, dtype=np.uint8)) is np.uint8


@pytest.mark.parametrize("name,dtype", [("random", np.float64), ("random", np.float32),
                                        ("standard_normal", np.float64),
                                        ("standard_normal", np.float32),
                                        ("standard_exponential", np.float64)])
def test_out_is_filled_as_a_new_array_would_be(name, dtype):
    rng, twin = twins()
    out = np.full((3, 4), 7, dtype)
    assert getattr(rng, name)(out=out, dtype=dtype) is out
    assert np.array_equal(out, getattr(twin, name)((3, 4), dtype=dtype))
    assert getattr(rng, name)(size=(3, 4), out=out, dtype=dtype) is out


def test_array_parameters_give_what_scalar_parameters_give():
    rng, twin = twins()
    assert np.array_equal(rng.normal(np.full(100, 2.0), 3.0), twin.normal(2.0, 3.0, 100))
    assert np.array_equal(rng.normal(2.0, np.full((4, 5), 3.0)), twin.normal(2.0, 3.0, (4, 5)))
    assert np.array_equal(rng.exponential(np.full(9, 0.5)), twin.exponential(0.5, 9))
    assert np.array_equal(rng.integers(np.zeros(50, int), 10), twin.integers(0, 10, 50))
    low, high = np.arange(0, 40, 2), np.arange(1, 41, 2) * 7
    drawn = rng.integers(low, high)
    assert drawn.tolist() == [twin.integers(a, b) for a, b in zip(low, high)]
    assert rng.integers(low, high, dtype=np.uint16).tolist() == \
        [twin.integers(a, b, dtype=np.uint16) for a, b in zip(low, high)]
    locs = np.linspace(-5.0, 5.0, 30)
    assert rng.normal(locs, 2.0).tolist() == [twin.normal(m, 2.0) for m in locs]
    # Non-finite parameters take the array road and give numpy's arithmetic.
    assert np.isnan(rng.normal(np.nan)) and rng.normal(np.inf, 1.0, 3).tolist() == [np.inf] * 3


@pytest.mark.parametrize("dtype", [np.int8, np.uint8, np.int16, np.uint16, np.int32,
                                   np.uint32, np.int64, np.uint64, bool])
def test_integers_cover_their_range_and_stay_in_it(dtype):
    rng = twins()[0]
    info = np.iinfo(dtype) if dtype is not bool else np.iinfo(np.uint8)
    low, high = (info.min, info.max) if dtype is not bool else (0, 1)
    values = rng.integers(low, high, 20000, dtype=dtype, endpoint=True)
    assert values.min() >= low and values.max() <= high
    assert set(rng.integers(low, low + 3, 600, dtype=dtype)) == {low, low + 1, low + 2} \
        if dtype is not bool else set(rng.integers(0, 2, 100, dtype=bool)) == {False, True}
    if np.dtype(dtype).itemsize == 1:
        assert len(set(values.tolist())) == int(high) - int(low) + 1


@pytest.mark.parametrize("call", [
    lambda g: g.random(dtype=np.int32), lambda g: g.random(out=np.empty(3, np.float32)),
    lambda g: g.random(size=4, out=np.empty(3)), lambda g: g.random(out=np.empty((3, 2))[:, 0]),
    lambda g: g.standard_normal(dtype=np.float32, out=np.empty(3)),
    lambda g: g.normal(0, -1), lambda g: g.normal([0, 1], [1, -1]), lambda g: g.exponential(-1),
    lambda g: g.normal([0, 1, 2], 1, size=4), lambda g: g.integers(5, 5),
    lambda g: g.integers(5, 4, endpoint=True), lambda g: g.integers(0, 2**40, dtype=np.int32),
    lambda g: g.integers(-1, 5, dtype=np.uint8), lambda g: g.integers(0, 10, dtype=np.float64),
    lambda g: g.integers([0, 5], [3, 5]), lambda g: g.permutation(np.float64(3.0)),
    lambda g: g.shuffle(np.arange(4), axis=1), lambda g: g.shuffle([1, 2], axis=1),
])
def test_refusals_are_numpys(call):
    with pytest.raises(Exception) as numpys:
        call(np.random.Generator(np.random.PCG64(1)))
    with pytest.raises(numpys.type):
        call(twins()[0])


def test_shuffles_of_arrays_lists_and_axes_apply_one_permutation():
    rng, twin = twins()
    order = twin.permutation(12)
    rows = np.arange(12 * 3).reshape(12, 3)
    rng.shuffle(rows)
    assert np.array_equal(rows[:, 0] // 3, order)
    for shuffled in ([*range(12)], np.arange(12 * 2).reshape(2, 12).copy(),
                     np.asfortranarray(np.arange(12 * 3).reshape(12, 3))):
        rng, twin = twins()
        expected = twin.permutation(12)
        if isinstance(shuffled, list):
            rng.shuffle(shuffled)
            assert shuffled == expected.tolist()
        elif shuffled.shape[0] == 2:
            rng.shuffle(shuffled, axis=1)
            assert np.array_equal(shuffled[0], expected)
        else:
            rng.shuffle(shuffled)
            assert np.array_equal(shuffled[:, 0] // 3, expected)
    rng, twin = twins()
    words = np.arange(10**5, dtype=np.uint64)
    rng.shuffle(words)
    assert np.array_equal(words, twin.permutation(10**5))
    assert np.array_equal(twins()[0].permutation(np.arange(12) * 10), order * 10)


def test_everything_else_is_numpys_and_it_pickles():
    rng, twin = twins("PCG64I")
    assert isinstance(rng, np.random.Generator) and rng.bit_generator.method == "PCG64I"
    rng.standard_normal(3)
    numpys = np.random.Generator(qelrng.BitGenerator("PCG64I", seed=17))
    twin.standard_normal(3)
    assert np.array_equal(rng.gamma(2.0, size=5), np.random.Generator(twin.bit_generator)
                          .gamma(2.0, size=5))
    assert numpys.gamma(2.0) != rng.gamma(2.0)  # a different position, the same stream
    for copied in (pickle.loads(pickle.dumps(rng)), copy.deepcopy(rng)):
        assert type(copied) is qelrng.Generator and copied.threads == rng.threads
        assert np.array_equal(copied.standard_normal(10), copy.deepcopy(rng).standard_normal(10))
    assert repr(rng) == "Generator(PCG64I)"
    with pytest.raises(TypeError, match="qelrng.BitGenerator"):
        qelrng.Generator(np.random.PCG64())
    with pytest.raises(ValueError, match="threads"):
        qelrng.Generator(qelrng.BitGenerator("MT64", seed=1), threads=2**32)


def test_default_rng_is_numpys_default_rng_over_a_method():
    rng = qelrng.default_rng(5)
    assert type(rng) is qelrng.Generator and rng.bit_generator.method == "FRY4X64"
    assert rng.bit_generator.seed_used == 5
    assert np.array_equal(rng.random(4), qelrng.default_rng(5).random(4))
    assert qelrng.default_rng(method="MT64", seed=[1, 2]).bit_generator.method == "MT64"
    assert qelrng.default_rng(rng) is rng
    bits = qelrng.BitGenerator("PCG64I", seed=1)
    assert qelrng.default_rng(bits).bit_generator is bits
    assert qelrng.default_rng().bit_generator.seed_used != qelrng.default_rng().bit_generator.seed_used


@pytest.mark.parametrize("method", METHODS)
def test_every_method_fills_the_whole_range(method):
    rng = qelrng.Generator(open_method(method))
    assert np.all(np.isfinite(rng.standard_normal(1000)))
    assert sorted(rng.permutation(50)) == list(range(50))
    if method not in PROGRESSIONS:
        assert set(rng.integers(0, 10, 1000)) == set(range(10))
        assert rng.random(1000).max() > 0.99


def test_ranunis_fills_read_the_words_numpy_reads_assembled_from_whole_draws():
    # RANUNI's draws lie below 2**31: its 64-bit and 32-bit words are put together from
    # three and two draws, as numpy's next_uint64 and next_uint32 over the same bit
    # generator put them, and its values reach the top of their ranges.
    ours = qelrng.Generator(qelrng.BitGenerator("RANUNI", seed=5))
    numpys = np.random.Generator(qelrng.BitGenerator("RANUNI", seed=5))
    whole = dict(dtype=np.uint64, endpoint=True)
    assert np.array_equal(ours.integers(0, 2**64 - 1, 1000, **whole),
                          numpys.integers(0, 2**64 - 1, 1000, **whole))
    assert np.array_equal(ours.random(1000, dtype=np.float32),
                          numpys.random(1000, dtype=np.float32))
    assert ours.bit_generator.state == numpys.bit_generator.state
    rng = qelrng.default_rng(5, method="RANUNI")
    assert rng.random(1000).max() > 0.99
    assert set(rng.integers(0, 10, 1000)) == set(range(10))
    assert (rng.integers(0, 2**64 - 1, 1000, **whole) >= np.uint64(2**63)).sum() > 400


@pytest.mark.parametrize("method", ["FRY4X64", "MT64", "XOR4096", "MTHYBRID", "PCG32I",
                                    "FRY2X32"])
def test_the_fills_read_the_methods_words_one_a_value(method):
    words = open_method(method, 5).random_raw(2000)
    rng = qelrng.Generator(open_method(method, 5))
    assert np.array_equal(rng.random(1000), (words[:1000] >> np.uint64(11)) * 2.0**-53)
    assert np.array_equal(rng.integers(0, 2**64 - 1, 1000, np.uint64, endpoint=True),
                          words[1000:])
    # The 32-bit words: the high half of each 64-bit word on a 64-bit method, the native
    # words (two to a 64-bit word, the first high) on a 32-bit one.
    rng = qelrng.Generator(open_method(method, 5))
    if method in ("FRY4X64", "MT64", "XOR4096"):
        words32 = words[:1000] >> np.uint64(32)
    else:
        words32 = np.stack([words[:500] >> np.uint64(32), words[:500] & np.uint64(2**32 - 1)],
                           axis=1).ravel()
    expected = (words32 >> np.uint64(8)).astype(np.float32) * np.float32(2.0**-24)
    assert np.array_equal(rng.random(1000, dtype=np.float32), expected)


def cli_variate(method, seed, count, *args):
    """`qelrng draw --variate`'s values, doubles and floats by their bit patterns."""
    printed = subprocess.run([CLI, "draw", "--method", method, "--seed", str(seed), "--count",
                              str(count), "--format", "hex", "--variate", *args], check=True,
                             capture_output=True, text=True).stdout.split()
    return [int(x, 16) for x in printed]


def bits(values, dtype=np.uint64):
    return values.view(dtype).tolist()


@pytest.mark.parametrize("method", ["PCG64I", "MTHYBRID", "FRY2X32"])
def test_the_fills_are_the_command_line_tools_variates(method):
    def rng():
        return qelrng.Generator(qelrng.BitGenerator(method, seed=42))
    assert bits(rng().normal(5.0, 2.0, 30)) == cli_variate(method, 42, 30, "normal", "--mean",
                                                           "5", "--sd", "2")
    assert bits(rng().standard_normal(30)) == cli_variate(method, 42, 30, "normal")
    assert bits(rng().standard_normal(30, np.float32), np.uint32) == \
        cli_variate(method, 42, 30, "normal_f32")
    assert bits(rng().standard_exponential(30)) == cli_variate(method, 42, 30, "exponential")
    assert rng().integers(-10, 990, 30).tolist() == \
        [x - 2**64 if x >= 2**63 else x
         for x in cli_variate(method, 42, 30, "integers", "--low", "-10", "--high", "989")]
    assert rng().permutation(40).tolist() == cli_variate(method, 42, 40, "permutation")


@pytest.mark.parametrize("fill", [lambda g, out: g.standard_normal(out=out),
                                  lambda g, out: g.random(out=out),
                                  lambda g, out: g.shuffle(out)])
def test_fills_hold_the_lock_and_release_the_gil(fill):
    # While another thread's fill holds the bit generator's lock, this thread runs Python:
    # only a fill without the GIL lets it see the lock held (the fill thread takes the lock
    # without waiting, and gives it back holding the GIL).
    rng = twins()[0]
    lock = rng.bit_generator.lock
    out = np.zeros(10**6)

    def fills():
        for _ in range(30):
            fill(rng, out)

    worker = threading.Thread(target=fills)
    worker.start()
    seen_held = False
    while worker.is_alive() and not seen_held:
        seen_held = lock.locked()
    worker.join()
    assert seen_held
