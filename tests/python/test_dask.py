"""qelrng.dask: arrays equal to the serial fill bit for bit for every chunking and every
scheduler, the source left where the serial fill leaves it, a lost worker's tasks rerun to
the same values, and the methods and parameters that cannot be split refused."""
import os
import signal
import time

import dask
import dask.array as da
import numpy as np
import pytest
from distributed import Client, LocalCluster

import qelrng
import qelrng.dask

# (shape, chunks): regular, irregular, one element a chunk, one chunk, and a 3-D array in
# C order.
CHUNKINGS = {
    "regular": ((60, 50), (20, 25)),
    "irregular": ((60, 50), ((7, 30, 23), (1, 49))),
    "one element": ((4, 5), 1),
    "one chunk": ((60, 50), -1),
    "three axes": ((6, 7, 8), (4, 3, 5)),
}


@pytest.fixture(scope="module")
def cluster_client():
    with LocalCluster(n_workers=2, threads_per_worker=2, processes=True,
                      dashboard_address=None) as cluster, \
            Client(cluster, set_as_default=False) as client:
        yield client


def serial(method, seed, draw):
    return draw(qelrng.Generator(qelrng.BitGenerator(method, seed=seed)))


@pytest.mark.parametrize("scheduler", ["synchronous", "threads", "processes", "distributed"])
@pytest.mark.parametrize("chunking", CHUNKINGS, ids=list(CHUNKINGS))
def test_every_chunking_on_every_scheduler_is_the_serial_fill(chunking, scheduler,
                                                              cluster_client):
    shape, chunks = CHUNKINGS[chunking]
    array = qelrng.dask.Generator(qelrng.BitGenerator("FRY4X64", seed=11)).standard_normal(
        shape, chunks=chunks)
    if scheduler == "distributed":
        values = cluster_client.compute(array).result()
    else:
        values = array.compute(scheduler=scheduler)
    expected = serial("FRY4X64", 11, lambda g: g.standard_normal(shape))
    assert values.dtype == expected.dtype
    assert values.tobytes() == expected.tobytes()


# Every variate, on methods of each kind of advance and word width: counters, congruential
# powers, jump polynomials; 64-bit and 32-bit words.
VARIATES = {
    "random_raw": (lambda d, c: d.random_raw((30, 40), chunks=c),
                   lambda g: g.bit_generator.random_raw((30, 40))),
    "random": (lambda d, c: d.random((30, 40), chunks=c), lambda g: g.random((30, 40))),
    "random float32": (lambda d, c: d.random((30, 40), dtype=np.float32, chunks=c),
                       lambda g: g.random((30, 40), dtype=np.float32)),
    "standard_normal float32": (
        lambda d, c: d.standard_normal((30, 40), dtype=np.float32, chunks=c),
        lambda g: g.standard_normal((30, 40), dtype=np.float32)),
    "normal": (lambda d, c: d.normal(3.0, 2.0, (30, 40), chunks=c),
               lambda g: g.normal(3.0, 2.0, (30, 40))),
    "standard_exponential": (lambda d, c: d.standard_exponential((30, 40), chunks=c),
                             lambda g: g.standard_exponential((30, 40))),
    "exponential": (lambda d, c: d.exponential(0.5, (30, 40), chunks=c),
                    lambda g: g.exponential(0.5, (30, 40))),
    "uniform": (lambda d, c: d.uniform(-2.0, 5.0, (30, 40), chunks=c), None),
    "integers int64": (lambda d, c: d.integers(-5, 1000, (30, 40), chunks=c),
                       lambda g: g.integers(-5, 1000, (30, 40))),
    "integers uint8 endpoint": (
        lambda d, c: d.integers(3, 255, (30, 40), dtype=np.uint8, endpoint=True, chunks=c),
        lambda g: g.integers(3, 255, (30, 40), dtype=np.uint8, endpoint=True)),
}


@pytest.mark.parametrize("method", ["FRY2X32", "PCG32I", "SUBKEY64", "MT64", "XOR4096", "RANUNI"])
def test_every_variate_is_the_serial_fill_and_the_source_moves_past_it(method):
    # SUBKEY's words are a progression, taken with an odd step only.
    opening = dict(key=1, stream=1, allow_progression=True) if method == "SUBKEY64" else {}
    for name, (split, whole) in VARIATES.items():
        source = qelrng.BitGenerator(method, seed=5, **opening)
        reference = qelrng.BitGenerator(method, seed=5, **opening)
        array = split(qelrng.dask.Generator(source), ((4, 19, 7), (33, 7)))
        if whole is None:  # the engine's uniform fill in [a, b)
            expected = np.empty((30, 40))
            qelrng._bit_generator.fill_real(reference, "uniform", expected, -2.0, 5.0, 1)
        else:
            expected = whole(qelrng.Generator(reference))
        values = array.compute(scheduler="synchronous")
        assert values.dtype == expected.dtype, name
        assert values.tobytes() == expected.tobytes(), name
        # The next array continues where the serial fill stopped.
        assert (qelrng.dask.Generator(source).random_raw(5).compute() ==
                reference.random_raw(5)).all(), name


@pytest.mark.parametrize("method", ["MTHYBRID", "MT1998"])
def test_a_32_bit_twisters_variates_are_the_serial_fill(method):
    # The variates read the words as the advance counts them, so these methods split too.
    source = qelrng.BitGenerator(method, seed=3)
    normals = qelrng.dask.Generator(source).standard_normal((30, 40), chunks=((4, 19, 7), 13))
    integers = qelrng.dask.Generator(source).integers(0, 1000, 500, chunks=77)
    reference = qelrng.Generator(qelrng.BitGenerator(method, seed=3))
    assert normals.compute(scheduler="threads").tobytes() == \
        reference.standard_normal((30, 40)).tobytes()
    assert (integers.compute(scheduler="synchronous") == reference.integers(0, 1000, 500)).all()
    assert source.state == reference.bit_generator.state


def test_rows_far_apart_on_a_jump_method_are_the_serial_fill():
    # Column blocks of wide rows: every run of a chunk is advanced to, not filled through.
    source = qelrng.BitGenerator("MT64", seed=2)
    array = qelrng.dask.Generator(source).random_raw((3, 600000), chunks=(2, 100000))
    expected = qelrng.BitGenerator("MT64", seed=2).random_raw((3, 600000))
    assert (array.compute(scheduler="threads") == expected).all()


def slow_copy(block):
    time.sleep(0.05)
    return block.copy()


def test_a_killed_worker_s_tasks_rerun_to_the_same_values(cluster_client):
    array = qelrng.dask.Generator(qelrng.BitGenerator("PCG64I", seed=9)).standard_normal(
        (48, 4096), chunks=(1, 4096))
    future = cluster_client.compute(array.map_blocks(slow_copy, dtype=array.dtype))
    pids = cluster_client.run(os.getpid)
    time.sleep(0.4)  # some tasks done, the rest still to run
    assert not future.done()
    os.kill(next(iter(pids.values())), signal.SIGKILL)
    values = future.result(timeout=120)
    expected = serial("PCG64I", 9, lambda g: g.standard_normal((48, 4096)))
    assert values.tobytes() == expected.tobytes()
    cluster_client.wait_for_workers(2, timeout=60)


def test_what_cannot_be_split_exactly_is_refused():
    for method in ["MH3", "XOR128"]:
        with pytest.raises(ValueError, match=method):
            qelrng.dask.Generator(qelrng.BitGenerator(method, seed=1))
    for method in ["MTHYBRID", "MT32", "MT1998"]:
        with pytest.raises(ValueError, match=method):
            qelrng.dask.Generator(qelrng.BitGenerator(method, seed=1)).random_raw(3)
    with pytest.raises(TypeError):
        qelrng.dask.Generator(np.random.PCG64(1))
    source = qelrng.BitGenerator("PCG64I", seed=1)
    before = source.state
    d = qelrng.dask.Generator(source)
    for refused in [lambda: d.normal(np.zeros(3), 1.0, 3), lambda: d.normal(0.0, -1.0, 3),
                    lambda: d.integers(5, 5, 3)]:
        with pytest.raises(ValueError):
            refused()
    assert source.state == before
    # An array longer than PCG32I's period would overlap itself.
    with pytest.raises(ValueError, match="overlap"):
        qelrng.dask.Generator(qelrng.BitGenerator("PCG32I", seed=1)).random_raw(2**31 + 1,
                                                                                chunks=2**28)
