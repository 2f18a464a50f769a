"""The state dict in numpy's shape, its strict setter, and pickling and copying of the bit
generator and of numpy's Generator and RandomState over it: mid-way through a 64-bit word,
with a SUBKEY key, and into a multiprocessing pool."""
import copy
import multiprocessing
import pickle

import numpy as np
import pytest

import qelrng
from opened import METHODS, open_method


def test_the_state_is_numpys_shape_around_the_snapshot_bytes():
    generator = qelrng.BitGenerator("PCG64I", seed=9)
    np.random.Generator(generator).integers(0, 10, dtype=np.int32)
    state = generator.state
    assert state.keys() == {"bit_generator", "state", "has_uint32", "uinteger"}
    assert state["bit_generator"] == "qelrng.BitGenerator"
    assert state["state"]["method"] == "PCG64I"
    assert state["state"]["snapshot"][:8] == b"QELRNGST"
    assert state["has_uint32"] == 1
    high_half = int(qelrng.BitGenerator("PCG64I", seed=9).random_raw()) >> 32
    assert state["uinteger"] == high_half


def mid_word(method="MT64", seed=3):
    """A bit generator that numpy has drawn one 32-bit half of a 64-bit word from."""
    generator = open_method(method, seed)
    np.random.Generator(generator).integers(0, 2**32, dtype=np.uint32)
    return generator


def following(generator):
    """What numpy draws next: 32-bit halves (the waiting one first), words and doubles."""
    rng = np.random.Generator(generator)
    return (rng.integers(0, 2**32, 5, dtype=np.uint32).tolist(), rng.random(5).tolist(),
            rng.integers(0, 2**64, 3, dtype=np.uint64).tolist())


@pytest.mark.parametrize("method", [m for m in METHODS if m != "RDRAND"])
def test_pickle_deepcopy_and_state_continue_every_method(method):
    generator = mid_word(method)
    pickled = pickle.loads(pickle.dumps(generator))
    copied = copy.deepcopy(generator)
    other = open_method(method, seed=99)
    other.state = generator.state
    assert pickled.state == generator.state
    expected = following(generator)
    for twin in (pickled, copied, other):
        assert following(twin) == expected
        assert (twin.key, twin.stream) == (generator.key, generator.stream)


def test_numpy_generator_and_randomstate_pickle_mid_word():
    for make in (np.random.Generator, np.random.RandomState):
        rng = make(mid_word())
        rng.standard_normal()  # RandomState keeps half of a legacy normal pair
        twin = pickle.loads(pickle.dumps(rng))
        assert type(twin.bit_generator if make is np.random.Generator else
                    twin._bit_generator) is qelrng.BitGenerator
        assert np.array_equal(twin.random(7), rng.random(7))
        assert np.array_equal(twin.standard_normal(7), rng.standard_normal(7))
        assert np.array_equal(copy.deepcopy(rng).integers(0, 9, 9) if make is
                              np.random.Generator else copy.deepcopy(rng).randint(0, 9, 9),
                              rng.integers(0, 9, 9) if make is np.random.Generator else
                              rng.randint(0, 9, 9))


def test_randomstate_set_state_takes_its_own_get_state():
    legacy = np.random.RandomState(mid_word())
    legacy.standard_normal()
    saved = legacy.get_state(legacy=False)
    expected = legacy.standard_normal(5)
    legacy.set_state(saved)
    assert np.array_equal(legacy.standard_normal(5), expected)
    with pytest.warns(RuntimeWarning):  # numpy's warning for a bit generator not MT19937
        saved = legacy.get_state()
    expected = legacy.random_sample(3)
    legacy.set_state(saved)
    assert np.array_equal(legacy.random_sample(3), expected)


def draw_from(rng):
    return rng.integers(0, 2**62, 4).tolist()


def test_a_multiprocessing_pool_receives_generators():
    generators = [np.random.Generator(b) for b in qelrng.BitGenerator("PCG64I", seed=5).spawn(4)]
    generators[1].random()  # one mid-way through a word
    generators[1].integers(0, 2**32, dtype=np.uint32)
    expected = [draw_from(copy.deepcopy(g)) for g in generators]
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        assert pool.map(draw_from, generators) == expected


def test_subkey_pickles_copies_and_jumps_with_its_key():
    generator = open_method("SUBKEY32", seed=10, key=5, stream=3)
    twin = pickle.loads(pickle.dumps(generator))
    assert (twin.key, twin.stream) == (5, 3)
    assert np.array_equal(twin.random_raw(5), generator.random_raw(5))
    assert np.array_equal(copy.deepcopy(generator).random_raw(5), generator.random_raw(5))
    fresh = open_method("SUBKEY32", seed=10, key=5, stream=3)
    jumped = fresh.jumped(2)
    assert (jumped.key, jumped.stream) == (5, 3)
    assert np.array_equal(jumped.random_raw(3), copy.deepcopy(fresh).substream(2).random_raw(3))
    assert np.array_equal(fresh.random_raw(3), twin.substream(0).random_raw(3))


def test_bad_states_are_refused_and_change_nothing():
    generator = mid_word()
    good = generator.state
    snapshot = good["state"]["snapshot"]
    flipped = bytearray(snapshot)
    flipped[100] ^= 1
    wrong_version = bytearray(snapshot)
    wrong_version[8] += 1
    def changed(**parts):
        state = dict(good, **{k: v for k, v in parts.items() if k != "inner"})
        if "inner" in parts:
            state["state"] = dict(good["state"], **parts["inner"])
        return state
    refused = [
        ("state", TypeError), ({**good, "extra": 1}, ValueError),
        ({k: v for k, v in good.items() if k != "uinteger"}, ValueError),
        (changed(bit_generator="PCG64"), ValueError),
        (qelrng.BitGenerator("PCG64I", seed=1).state, ValueError),
        (changed(inner={"method": "PCG64I"}), ValueError),
        (changed(state={"method": "MT64"}), ValueError),
        (changed(state="snapshot"), ValueError),
        (changed(inner={"snapshot": "text"}), TypeError),
        (changed(inner={"snapshot": bytes(flipped)}), ValueError),
        (changed(inner={"snapshot": snapshot[:50]}), ValueError),
        (changed(inner={"snapshot": bytes(wrong_version)}), ValueError),
        (changed(has_uint32=2), ValueError), (changed(has_uint32=True), TypeError),
        (changed(has_uint32="1"), TypeError), (changed(uinteger=2**32), ValueError),
        (changed(uinteger=-1), ValueError), (changed(uinteger=1.0), TypeError),
    ]
    expected = following(copy.deepcopy(generator))
    for state, error in refused:
        with pytest.raises(error):
            generator.state = state
    narrow = qelrng.BitGenerator("MT32", seed=1)
    with pytest.raises(ValueError, match="MT32"):
        narrow.state = dict(narrow.state, has_uint32=1)
    assert generator.state == good
    assert following(generator) == expected
