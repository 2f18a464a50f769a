"""How a seed argument starts a method: an int is the method's own seed at every door, 0 is
refused, None and seed sequences give a seed that seed_used reads back, and spawn gives
children of the same method."""
import os
import subprocess

import numpy as np
import pytest
from numpy.random import SeedSequence

import qelrng
from opened import SEEDED, open_method

CLI = os.environ.get("QELRNG_CLI", "qelrng")


def cli_words(method, seed, count, key=0, stream=0):
    args = [CLI, "draw", "--method", method, "--seed", str(seed), "--slot", "next_u64",
            "--count", str(count), "--key", str(key), "--stream", str(stream)]
    return [int(x) for x in subprocess.run(args, check=True, capture_output=True,
                                           text=True).stdout.split()]


@pytest.mark.parametrize("method,seed", [("MT64", 2**64 - 1), ("MTHYBRID", 8192),
                                         ("PCG32I", 1), ("np.uint64", 12345)])
def test_an_int_seed_is_the_methods_own_seed(method, seed):
    if method == "np.uint64":
        method, seed = "XOR4096", np.uint64(seed)
    generator = qelrng.BitGenerator(method, seed=seed)
    assert generator.seed_used == seed
    assert generator.random_raw(20).tolist() == cli_words(method, int(seed), 20)
    assert generator.seed_seq.entropy == seed


@pytest.mark.parametrize("method", ["MT64", "MTHYBRID", "RANUNI"])
def test_seed_zero_is_refused_naming_none(method):
    with pytest.raises(ValueError, match=r"seed 0 .*seed=None"):
        qelrng.BitGenerator(method, seed=0)


@pytest.mark.parametrize("method", SEEDED)
def test_a_fresh_seed_is_read_back_and_repeats_the_run(method):
    first = open_method(method, seed=None)
    second = open_method(method, seed=None)
    assert first.seed_used != second.seed_used
    assert first.seed_seq.entropy != second.seed_seq.entropy
    again = open_method(method, seed=first.seed_used)
    assert np.array_equal(first.random_raw(50), again.random_raw(50))
    from_sequence = open_method(method, seed=SeedSequence(first.seed_seq.entropy))
    assert from_sequence.seed_used == first.seed_used


def test_seed_sequences_and_lists_of_ints_seed_repeatably():
    listed = qelrng.BitGenerator("MT64", seed=[1, 2, 3])
    sequenced = qelrng.BitGenerator("MT64", seed=SeedSequence([1, 2, 3]))
    assert listed.seed_used == sequenced.seed_used
    assert listed.seed_used == SeedSequence([1, 2, 3]).generate_state(1, np.uint64)[0]
    assert np.array_equal(listed.random_raw(10), sequenced.random_raw(10))
    narrow = qelrng.BitGenerator("MT32", seed=np.array([7, 8]))
    assert narrow.seed_used == SeedSequence([7, 8]).generate_state(1, np.uint32)[0]
    assert qelrng.BitGenerator("MT64", seed=[1, 2, 4]).seed_used != listed.seed_used


@pytest.mark.parametrize("seed,error", [(-1, ValueError), (2**64, ValueError),
                                        (1.5, TypeError), ("1", TypeError), (True, TypeError),
                                        ([1, -2], ValueError), ([[1, 2]], TypeError),
                                        ([1.5], TypeError)])
def test_bad_seeds_are_refused_naming_the_method_and_the_value(seed, error):
    with pytest.raises(error, match="MT64"):
        qelrng.BitGenerator("MT64", seed=seed)


def test_rdrand_takes_no_seed():
    assert qelrng.BitGenerator("RDRAND").seed_used == 0
    for seed in [1, [1, 2], SeedSequence(3)]:
        with pytest.raises(ValueError, match="RDRAND"):
            qelrng.BitGenerator("RDRAND", seed=seed)
    children = qelrng.BitGenerator("RDRAND").spawn(2)
    assert [child.method for child in children] == ["RDRAND", "RDRAND"]


@pytest.mark.parametrize("method", ["MT64", "PCG32I", "SUBKEY64", "FRY2X64"])
def test_spawn_gives_children_of_the_same_method_key_and_stream(method):
    parent = open_method(method, seed=42, **({"key": 5} if method == "PCG32I" else {}))
    children = parent.spawn(3)
    assert [c.method for c in children] == [method] * 3
    assert [(c.key, c.stream) for c in children] == [(parent.key, parent.stream)] * 3
    expected = [SeedSequence(42, spawn_key=(i,)) for i in range(3)]
    for child, sequence in zip(children, expected):
        assert child.seed_seq.spawn_key == sequence.spawn_key
        assert np.array_equal(child.random_raw(5),
                              open_method(method, seed=sequence, key=parent.key).random_raw(5))
    assert len({c.seed_used for c in children}) == 3
    assert parent.spawn(1)[0].seed_seq.spawn_key == (3,)
    # The first argument is the method: a child sequence given there is refused, pointing
    # to seed=.
    with pytest.raises(TypeError, match="seed="):
        type(parent)(children[0].seed_seq)


def test_reseed_takes_seeds_as_the_constructor_does_and_keeps_numpys_record():
    generator = qelrng.BitGenerator("PCG64I", seed=3, key=2)
    rng = np.random.Generator(generator)
    rng.integers(0, 2**32, dtype=np.uint32)  # a half word waiting, dropped by reseed
    generator.reseed(seed=[4, 5], key=7)
    fresh = qelrng.BitGenerator("PCG64I", seed=[4, 5], key=7)
    assert (generator.seed_used, generator.key, generator.state) == \
        (fresh.seed_used, 7, fresh.state)
    assert generator.seed_seq.entropy == [4, 5]
    assert np.array_equal(rng.random(5), np.random.Generator(fresh).random(5))
    before = generator.state
    for seed, error in [(0, ValueError), (2**64, ValueError), ("1", TypeError)]:
        with pytest.raises(error):
            generator.reseed(seed=seed)
    assert generator.state == before
