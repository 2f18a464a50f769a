"""numpy's other interfaces over qelrng.BitGenerator: random_raw, the lock, the capsule,
ctypes and cffi used from C, a record that stays valid whatever is called, and refusals
that name what they refuse."""
import ctypes
import subprocess
import sys
import threading

import numpy as np
import pytest

import qelrng


def twins(method="MT64", seed=21):
    return qelrng.BitGenerator(method, seed=seed), qelrng.BitGenerator(method, seed=seed)


def test_random_raw_takes_numpys_size_and_output():
    generator, twin = twins()
    assert isinstance(generator.random_raw(), int)
    assert generator.random_raw(output=False) is None
    assert generator.random_raw((2, 3)).shape == (2, 3)
    assert generator.random_raw(4, output=False) is None
    expected = twin.random_raw(1 + 1 + 6 + 4 + 5)
    assert generator.random_raw(5).tolist() == expected[-5:].tolist()
    assert generator.random_raw(0).shape == (0,)


def test_the_lock_is_numpys_and_the_state_does_not_take_it():
    generator, _ = twins()
    assert isinstance(generator.lock, type(threading.Lock()))
    finished = []

    def with_the_lock_held():
        with generator.lock:
            generator.state = generator.state
            finished.append(True)

    worker = threading.Thread(target=with_the_lock_held, daemon=True)
    worker.start()
    worker.join(60)
    assert finished == [True]
    # Draws take it, as numpy's do: with it held elsewhere, a draw waits.
    waiting = []
    with generator.lock:
        drawer = threading.Thread(target=lambda: waiting.append(generator.random_raw()),
                                  daemon=True)
        drawer.start()
        drawer.join(0.2)
        assert waiting == []
    drawer.join(60)
    assert len(waiting) == 1


class BitgenRecord(ctypes.Structure):
    """numpy's bitgen_t."""
    _fields_ = [("state", ctypes.c_void_p),
                ("next_uint64", ctypes.CFUNCTYPE(ctypes.c_uint64, ctypes.c_void_p)),
                ("next_uint32", ctypes.CFUNCTYPE(ctypes.c_uint32, ctypes.c_void_p)),
                ("next_double", ctypes.CFUNCTYPE(ctypes.c_double, ctypes.c_void_p)),
                ("next_raw", ctypes.CFUNCTYPE(ctypes.c_uint64, ctypes.c_void_p))]


def numpy_draws(method, seed):
    """What numpy's Generator draws first: a double, a 64-bit word, a 32-bit word."""
    rng = np.random.Generator(qelrng.BitGenerator(method, seed=seed))
    return (rng.random(), int(rng.integers(0, 2**64, dtype=np.uint64)),
            int(rng.integers(0, 2**32, dtype=np.uint32)))


@pytest.mark.parametrize("method", ["MT64", "MT32", "RANUNI"])
def test_capsule_ctypes_and_cffi_draw_what_numpy_draws(method):
    expected = numpy_draws(method, 4)
    generator = qelrng.BitGenerator(method, seed=4)
    get_pointer = ctypes.pythonapi.PyCapsule_GetPointer
    get_pointer.restype, get_pointer.argtypes = ctypes.c_void_p, [ctypes.py_object,
                                                                  ctypes.c_char_p]
    record = BitgenRecord.from_address(get_pointer(generator.capsule, b"BitGenerator"))
    assert (record.next_double(record.state), record.next_uint64(record.state),
            record.next_uint32(record.state)) == expected
    interface = qelrng.BitGenerator(method, seed=4).ctypes
    assert (interface.next_double(interface.state), interface.next_uint64(interface.state),
            interface.next_uint32(interface.state)) == expected
    pytest.importorskip("cffi")
    interface = qelrng.BitGenerator(method, seed=4).cffi
    assert (interface.next_double(interface.state), interface.next_uint64(interface.state),
            interface.next_uint32(interface.state)) == expected


C_CALLER = r"""
#include <numpy/random/bitgen.h>
double sum_doubles(bitgen_t* bitgen, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += bitgen->next_double(bitgen->state);
    return sum;
}
"""


def test_a_c_library_draws_through_the_capsule(tmp_path):
    source = tmp_path / "caller.c"
    source.write_text(C_CALLER)
    library = tmp_path / "caller.so"
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-I", np.get_include(), str(source), "-o",
                    str(library)], check=True)
    caller = ctypes.CDLL(str(library))
    caller.sum_doubles.restype = ctypes.c_double
    caller.sum_doubles.argtypes = [ctypes.c_void_p, ctypes.c_int]
    expected = sum(np.random.Generator(qelrng.BitGenerator("MTHYBRID", seed=21)).random(1000)
                   .tolist())
    generator = qelrng.BitGenerator("MTHYBRID", seed=21)
    assert caller.sum_doubles(generator.ctypes.bit_generator.value, 1000) == expected


# Every way of calling __init__ again, or not at all, that once left numpy's record
# pointing at a closed generator: the child draws after each and must exit cleanly.
REOPENING = """
import numpy as np
import qelrng
bits = qelrng.BitGenerator("MT64", seed=1)
rng = np.random.Generator(bits)
legacy = np.random.RandomState(bits)
for args in [("NOPE",), ("MT64",), ("PCG64I",)]:
    try:
        bits.__init__(*args, seed=2)
    except RuntimeError as refusal:
        assert "open on MT64 already" in str(refusal)
    else:
        raise SystemExit("__init__ ran again")
expected = np.random.Generator(qelrng.BitGenerator("MT64", seed=1)).integers(0, 2**62, 3)
assert (rng.integers(0, 2**62, 3) == expected).all()
legacy.random_sample(3)
bits.state = qelrng.BitGenerator("MT64", seed=5).state
bits.reseed(seed=6)
rng.random(3)
legacy.random_sample(3)
unopened = qelrng.BitGenerator.__new__(qelrng.BitGenerator)
for call in [unopened.random_raw, lambda: unopened.state, lambda: unopened.method]:
    try:
        call()
    except RuntimeError as refusal:
        assert "never opened" in str(refusal)
try:
    np.random.Generator(unopened)
except ValueError:
    pass
del bits
rng.random(3)
print("clean")
"""


def test_no_call_leaves_numpy_drawing_from_a_closed_generator():
    done = subprocess.run([sys.executable, "-c", REOPENING], capture_output=True, text=True,
                          timeout=120)
    assert (done.returncode, done.stdout) == (0, "clean\n"), done.stderr


@pytest.mark.parametrize("call,error,words", [
    (lambda: qelrng.BitGenerator("MT65"), ValueError, ['"MT65"', "no method", "methods()"]),
    (lambda: qelrng.BitGenerator("MT64\x00junk"), ValueError, ["NUL"]),
    (lambda: qelrng.BitGenerator(42), TypeError, ["method", "42"]),
    (lambda: qelrng.BitGenerator("MT1998", seed=2**32), ValueError, ["MT1998", "4294967296",
                                                                    "(4294967295)"]),
    (lambda: qelrng.BitGenerator("XOR64", key=1), ValueError, ["XOR64", "key 1"]),
    (lambda: qelrng.BitGenerator("XOR64", stream=1), ValueError, ["XOR64", "stream 1"]),
    (lambda: qelrng.BitGenerator("PCG32I", key=2**31), ValueError, ["PCG32I", "key 2147483648"]),
    (lambda: qelrng.BitGenerator("SUBKEY64", seed=1), ValueError, ["SUBKEY64",
                                                                   "allow_progression"]),
    (lambda: qelrng.BitGenerator("SUBKEY64", seed=1, key=1, allow_progression=True),
     ValueError, ["SUBKEY64", "key 1", "low 43 bits", "odd stream"]),
    (lambda: qelrng.BitGenerator("RANUNI", seed=2147483647), ValueError, ["RANUNI",
                                                                          "2147483647"]),
    (lambda: qelrng.BitGenerator("MH3", seed=1).advance(1), ValueError, ["MH3", "advance"]),
    (lambda: qelrng.BitGenerator("XOR128", seed=1).jumped(), ValueError, ["XOR128", "jump"]),
    (lambda: qelrng.BitGenerator("MH3", seed=1).seek(5), ValueError, ["MH3", "seek(5)"]),
    (lambda: qelrng.BitGenerator("FRY2X32", seed=1).seek(2**32), ValueError, ["FRY2X32",
                                                                             "4294967296"]),
    (lambda: qelrng.BitGenerator("MT64", seed=1).random_raw(4, threads=2**32), ValueError,
     ["threads", "4294967296", "4294967295"]),
    (lambda: qelrng.BitGenerator("MT64", seed=1).random_raw(4, threads=-1), ValueError,
     ["threads", "-1"]),
    (lambda: qelrng.BitGenerator("MT64", seed=1).uniform(4, slot="uniform32_open_mid"),
     ValueError, ["MT64", "uniform32_open_mid", "empty"]),
    (lambda: qelrng.BitGenerator("MT64", seed=1).uniform(4, slot="next_u32"), ValueError,
     ["next_u32", "random_raw"]),
    (lambda: qelrng.BitGenerator("MT64", seed=1).uniform(4, slot="uniform\x0053"), ValueError,
     ["no slot"]),
])
def test_refusals_name_what_they_refuse(call, error, words):
    with pytest.raises(error) as refusal:
        call()
    for word in words:
        assert word in str(refusal.value)


@pytest.mark.parametrize("method,start", [("MT64", 0), ("PCG32I", 0), ("FRY4X64", 4),
                                          ("FRY2X32", 2)])
def test_seek_puts_the_generator_at_a_position_of_its_words(method, start):
    words = qelrng.BitGenerator(method, seed=8).random_raw(40)  # native words, two a word
    per_word = 2 if method in ("PCG32I", "FRY2X32") else 1
    generator = qelrng.BitGenerator(method, seed=8)
    np.random.Generator(generator).integers(0, 2**32, dtype=np.uint32)
    assert generator.seek(start + 10 * per_word) is generator
    assert generator.state["has_uint32"] == 0
    assert np.array_equal(generator.random_raw(30), words[10:])


def test_a_thread_count_beyond_32_bits_draws_nothing():
    generator, twin = twins()
    with pytest.raises(ValueError):
        generator.random_raw(4, threads=2**32)
    assert generator.random_raw() == twin.random_raw()
    assert np.array_equal(generator.random_raw(10, threads=2**32 - 1), twin.random_raw(10))


@pytest.mark.parametrize("method", ["MT64", "FRY4X64", "MTHYBRID", "PCG32I"])
def test_unaligned_out_arrays_are_filled_as_they_are(method):
    for fill, dtype in [(lambda g, **k: g.random_raw(**k), np.uint64),
                        (lambda g, **k: g.uniform(**k), np.float64)]:
        expected = fill(qelrng.BitGenerator(method, seed=1), size=1001)
        for threads in (1, 3):
            storage = np.zeros(8 * 1001 + 1, np.uint8)
            out = storage[1:].view(dtype)
            assert not out.flags.aligned
            assert fill(qelrng.BitGenerator(method, seed=1), out=out, threads=threads) is out
            assert np.array_equal(out, expected)
