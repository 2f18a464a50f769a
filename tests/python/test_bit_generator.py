"""qelrng.BitGenerator as numpy meets it: every method behind numpy's Generator, the raw
words and uniforms equal to the command-line tool's, bulk fills equal to single draws,
state and pickling, and every kind of bad input refused with ValueError (TypeError for a
wrong type)."""
import os
import pickle
import subprocess

import numpy as np
import pytest

import qelrng
from opened import open_method

CLI = os.environ.get("QELRNG_CLI", "qelrng")
SEEDED = [m for m in qelrng.methods() if m != "RDRAND"]
# SUBKEY needs a key (without one it repeats one word) and, under numpy, an odd stream; the
# others are compared with a key too where they take one.
KEYED = {"SUBKEY32": 3, "SUBKEY64": 3, "PCG32I": 2, "PCG64I": 2, "MT64": 5, "FRY2X64": 4}


def cli_draw(method, seed, slot, count, key=0, stream=0):
    args = [CLI, "draw", "--method", method, "--seed", str(seed), "--slot", slot,
            "--count", str(count)]
    if key:
        args += ["--key", str(key)]
    if stream:
        args += ["--stream", str(stream)]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout.split()
    return [int(x) for x in out] if slot.startswith("next_") else [float(x) for x in out]


def test_every_method_lists_and_serves_numpy():
    assert len(qelrng.methods()) == 19
    for method in qelrng.methods():
        seed = None if method == "RDRAND" else 7
        rng = np.random.Generator(open_method(method, seed=seed))
        values = rng.random(1000)
        assert ((values >= 0.0) & (values < 1.0)).all(), method
        assert rng.integers(0, 6, 100).max() <= 5
        assert np.isfinite(rng.normal(size=100)).all()
        if seed is not None:
            again = np.random.Generator(open_method(method, seed=seed))
            assert (again.random(1000) == values).all(), method


@pytest.mark.parametrize("method", SEEDED)
def test_raw_words_are_the_tools_next_u64(method):
    key = KEYED.get(method, 0)
    stream = 1 if method.startswith("SUBKEY") else 0
    expected = cli_draw(method, 12345, "next_u64", 40, key, stream)
    single = open_method(method, seed=12345, key=key, stream=stream)
    bulk = open_method(method, seed=12345, key=key, stream=stream)
    assert [single.random_raw() for _ in range(40)] == expected
    assert bulk.random_raw(40).tolist() == expected


@pytest.mark.parametrize("method,slot", [("MT64", "standard"), ("MTHYBRID", "standard"),
                                         ("FRY4X64", "uniform53_open_odd"),
                                         ("PCG32I", "uniform32_open_closed"),
                                         ("XOR4096", "uniform_full")])
def test_uniform_fills_are_the_tools_doubles(method, slot):
    expected = cli_draw(method, 99, slot, 25)
    generator = qelrng.BitGenerator(method, seed=99)
    assert generator.uniform(25, slot=slot).tolist() == expected
    assert qelrng.BitGenerator(method, seed=99).uniform(slot=slot) == expected[0]


def test_numpy_random_draws_the_53_bit_closed_open_slot():
    expected = cli_draw("MT64", 3, "uniform53_closed_open", 50)
    rng = np.random.Generator(qelrng.BitGenerator("MT64", seed=3))
    assert rng.random(50).tolist() == expected


def test_state_and_pickling_continue_the_sequence():
    generator = qelrng.BitGenerator("XOR1024", seed=8)
    generator.random_raw(77)
    state = generator.state
    assert state["state"]["method"] == "XOR1024"
    copied = pickle.loads(pickle.dumps(generator))
    following = generator.random_raw(500)
    assert (copied.random_raw(500) == following).all()
    other = qelrng.BitGenerator("XOR1024", seed=1)
    other.state = state
    assert (other.random_raw(500) == following).all()


def test_advance_jumped_and_parallel_fills():
    advanced = qelrng.BitGenerator("PCG64I", seed=4)
    drawn = qelrng.BitGenerator("PCG64I", seed=4)
    assert advanced.advance(2**20 + 3) is advanced
    drawn.random_raw(2**20 + 3, output=False)
    assert advanced.random_raw() == drawn.random_raw()
    start = qelrng.BitGenerator("FRY2X64", seed=4)
    jumped = start.jumped(2)
    assert (jumped.random_raw(8) == qelrng.BitGenerator("FRY2X64", seed=4).substream(2)
            .random_raw(8)).all()
    assert (start.random_raw(8) == qelrng.BitGenerator("FRY2X64", seed=4).random_raw(8)).all()
    one = qelrng.BitGenerator("PCG64I", seed=4).uniform(200000)
    assert (qelrng.BitGenerator("PCG64I", seed=4).uniform(200000, threads=4) == one).all()
    into = np.zeros(200000)
    assert qelrng.BitGenerator("PCG64I", seed=4).uniform(out=into) is into
    assert (into == one).all()
    for out in [np.zeros(10, dtype=np.float32), np.zeros((4, 4))[:, 0], "array"]:
        with pytest.raises(ValueError):
            advanced.uniform(out=out)
    with pytest.raises(ValueError):
        advanced.random_raw(5, out=np.zeros(4, dtype=np.uint64))
    for bad in [lambda: qelrng.BitGenerator("MH3", seed=1).advance(1),
                lambda: qelrng.BitGenerator("XOR128", seed=1).jumped(),
                lambda: advanced.advance(-1), lambda: advanced.advance(2**128),
                lambda: advanced.random_raw(4, threads=-1)]:
        with pytest.raises(ValueError):
            bad()
    with pytest.raises(TypeError):
        advanced.advance(1.0)
    # Substreams and distances past a short period would overlap another stream.
    for bad in [lambda: qelrng.BitGenerator("PCG64I", seed=1).substream(2**16),
                lambda: qelrng.BitGenerator("PCG32I", seed=1).jumped(2**8),
                lambda: qelrng.BitGenerator("PCG32I", seed=1).advance(2**32)]:
        with pytest.raises(ValueError, match="overlap another stream"):
            bad()
    assert qelrng.BitGenerator("PCG64I", seed=1).substream(2**16 - 1) is not None


def test_bad_input_raises_value_error_and_draws_nothing():
    for args, kwargs in [(("NOPE",), {}), (("",), {}), (("MT64",), {"seed": -1}),
                         (("MT64",), {"seed": 2**64}), (("XOR64",), {"key": 1}),
                         (("MT1998",), {"seed": 2**32}), (("XOR64",), {"stream": 1}),
                         (("PCG32I",), {"key": 1024}), (("SUBKEY64",), {"seed": 1})]:
        with pytest.raises(ValueError):
            qelrng.BitGenerator(*args, **kwargs)
    for args, kwargs in [((42,), {}), (("MT64",), {"seed": "1"}), (("MT64",), {"seed": 1.5})]:
        with pytest.raises(TypeError):
            qelrng.BitGenerator(*args, **kwargs)

    generator = qelrng.BitGenerator("MT64", seed=1)
    twin = qelrng.BitGenerator("MT64", seed=1)
    of_pcg = qelrng.BitGenerator("PCG64I", seed=1).state

    def with_snapshot(snapshot):
        return dict(generator.state, state={"method": "MT64", "snapshot": bytes(snapshot)})

    snapshot = bytearray(generator.state["state"]["snapshot"])
    changed = bytearray(snapshot)
    changed[100] ^= 1
    newer = bytearray(snapshot)
    newer[8] += 1
    for state in [of_pcg, dict(of_pcg, state={"method": "MT64", "snapshot": b""}),
                  with_snapshot(changed), with_snapshot(snapshot[:50]), with_snapshot(newer),
                  {"method": "MT64"}]:
        with pytest.raises(ValueError):
            generator.state = state
    with pytest.raises(TypeError):
        generator.state = "state"
    for slot in ["next_u64", "uniform54"]:
        with pytest.raises(ValueError):
            generator.uniform(4, slot=slot)
    with pytest.raises(TypeError):
        generator.uniform(4, slot=3)
    with pytest.raises(ValueError):
        generator.reseed(seed=2**64)
    assert (generator.random_raw(10) == twin.random_raw(10)).all()
