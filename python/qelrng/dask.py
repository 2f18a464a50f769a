"""Dask arrays of qelrng's variates whose values are the serial fill's, whatever the chunks.

    >>> import qelrng, qelrng.dask
    >>> source = qelrng.BitGenerator("FRY4X64", seed=1)
    >>> x = qelrng.dask.Generator(source).standard_normal((10**5, 1000), chunks=(10**4, 500))
    >>> x.compute()  # == qelrng.Generator(qelrng.BitGenerator("FRY4X64", seed=1))
    ...              #        .standard_normal((10**5, 1000)), bit for bit

Each chunk is computed on its worker from a small description: the method, the snapshot
bytes of the source's state where the array starts, the variate and its parameters, and
where the chunk's values lie in the whole array (C order). The worker restores the state,
advances it to each run of the chunk's values (value i of a fill reads word i of the
method), and fills the run with the engine's variate fill. So every chunking, every
scheduler and every rerun of a lost task gives the values one serial fill gives, and
building an array moves the source past it, as the serial fill would, so that the next
array continues the stream.

The methods must advance and their skips must be exact: MH3, XOR128 and RDRAND cannot
advance; the 32-bit Twisters (MT1998, MT32, MTHYBRID) draw past a zero word that an advance
counts, so their raw words cannot be split (their variates can: the variates read the
words as the advance counts them). These are refused with ValueError, as are array
parameters and the float32 exponential, which are not fills of one word a value. RANUNI's
variates read words assembled from its 31-bit draws, three draws to a 64-bit word and two
to a 32-bit one, and its raw values are pairs of draws; its chunks advance by as many.
"""
import math

import dask.array as da
import numpy as np
from dask.array.core import normalize_chunks
from dask.base import tokenize
from dask.highlevelgraph import HighLevelGraph

from qelrng._bit_generator import BitGenerator, fill_real
from qelrng.generator import Generator as _SerialGenerator

# The 32-bit Twisters, whose draws pass over a zero word that an advance counts: their raw
# words cannot start anywhere, their variates (which read the counted words) can.
_ZERO_SKIPPING = ("MT1998", "MT32", "MTHYBRID")
_CANNOT_ADVANCE = ("MH3", "XOR128", "RDRAND")
# Methods whose advance is a counter's or a congruential power: a gap between two runs of
# a chunk is always advanced over. The others' advance is a jump polynomial, dearer than
# filling this many values, so shorter gaps are filled and dropped.
_CHEAP_ADVANCE = ("FRY2X64", "FRY2X32", "FRY4X64", "PCG64I", "PCG32I", "SUBKEY32",
                  "SUBKEY64", "RANUNI")
_JUMP_GAP = 1 << 18
_STATE_NAME = "qelrng.BitGenerator"


# Methods whose words are an arithmetic progression: opened, before the state is restored,
# with an odd step, as the bit generator takes them.
_PROGRESSIONS = ("SUBKEY32", "SUBKEY64")


def _restored(method, snapshot):
    """A bit generator of the method at the state the snapshot holds."""
    if method in _PROGRESSIONS:
        bits = BitGenerator(method, seed=1, key=1, stream=1, allow_progression=True)
    else:
        bits = BitGenerator(method, seed=1)
    bits.state = {"bit_generator": _STATE_NAME, "state": {"method": method, "snapshot": snapshot},
                  "has_uint32": 0, "uinteger": 0}
    return bits


def _native_words(bits, variate, value_bits):
    """Native words (those an advance counts) a value of the variate, of value_bits-bit
    words, moves the method by."""
    if bits.word_bits == 31 and variate != "random_raw":
        return 3 if value_bits == 64 else 2
    return 2 if value_bits == 64 and bits.word_bits < 64 else 1


def _draw(bits, variate, parameters, count):
    """`count` values of the variate with its parameters ((name, value) pairs), filled from
    where bits stands."""
    if variate == "random_raw":
        return bits.random_raw(count)
    keywords = dict(parameters)
    if variate == "uniform":
        values = np.empty(count)
        fill_real(bits, "uniform", values, float(keywords["low"]), float(keywords["high"]), 1)
        return values
    return getattr(_SerialGenerator(bits), variate)(size=count, **keywords)


def _runs(start, block, shape):
    """The chunk's values as runs along the last axis: (offset in the whole array in C
    order, length), in the chunk's own C order."""
    if not shape:
        return [(0, 1)]
    leading = [range(s, s + b) for s, b in zip(start[:-1], block[:-1])]
    grid = np.meshgrid(*leading, indexing="ij") if leading else []
    if leading:
        offsets = np.ravel_multi_index([g.ravel() for g in grid] +
                                       [np.full(grid[0].size, start[-1])], shape)
    else:
        offsets = np.array([start[-1]])
    return [(int(o), block[-1]) for o in offsets]


def _chunk(method, snapshot, variate, parameters, value_bits, dtype, start, block, shape,
           largest_gap):
    """The chunk of the array `shape` at `start` with shape `block`: the source's state
    restored and advanced to each run of its values, the runs filled. Runs closer than
    largest_gap values are filled as one span."""
    values = np.empty(block, dtype)
    if values.size == 0:
        return values
    bits = _restored(method, snapshot)
    per_value = _native_words(bits, variate, value_bits)
    flat = values.reshape(-1)
    at = 0  # values of the whole array behind bits' position
    written = 0
    runs = _runs(start, block, shape)
    i = 0
    while i < len(runs):
        first, length = runs[i]
        # Runs that follow this one closely enough are filled in the same span.
        j = i + 1
        while j < len(runs) and runs[j][0] - (runs[j - 1][0] + runs[j - 1][1]) <= largest_gap:
            j += 1
        end = runs[j - 1][0] + runs[j - 1][1]
        if first > at:
            bits.advance((first - at) * per_value)
        span = np.asarray(_draw(bits, variate, parameters, end - first))
        for offset, length in runs[i:j]:
            flat[written:written + length] = span[offset - first:offset - first + length]
            written += length
        at = end
        i = j
    return values


class Generator:
    """Generator(source)

    Dask arrays of a qelrng bit generator's variates, each equal bit for bit to the serial
    fill of qelrng.Generator over the same bit generator (random_raw: to
    BitGenerator.random_raw), whatever the chunks and the scheduler.

    Parameters
    ----------
    source : qelrng.BitGenerator or qelrng.Generator
        Where the arrays start. Each array moves it past the array's values, as a serial
        fill would; the next array continues from there.

    Notes
    -----
    size is numpy's (an int or a tuple; None is one value), chunks dask's (an int, a tuple,
    a tuple of tuples or "auto"). Parameters are scalars.
    """

    def __init__(self, source):
        bits = source.bit_generator if isinstance(source, _SerialGenerator) else source
        if not isinstance(bits, BitGenerator):
            raise TypeError("qelrng.dask.Generator needs a qelrng.BitGenerator or"
                            f" qelrng.Generator, not {type(source).__name__}")
        if bits.method in _CANNOT_ADVANCE:
            raise ValueError(f"{bits.method} cannot advance, so a chunk cannot start where the"
                             " serial fill would reach it")
        self._bits = bits

    @property
    def bit_generator(self):
        """The source qelrng.BitGenerator."""
        return self._bits

    def _array(self, variate, parameters, size, chunks, value_bits):
        if variate == "random_raw" and self._bits.method in _ZERO_SKIPPING:
            raise ValueError(f"{self._bits.method}'s draws pass over a zero word that its"
                             " advance counts, so a chunk of its raw words computed alone could"
                             " differ from the serial draws: take its variates, or MT64, PCG64I"
                             " or a Threefry method for raw words")
        for _, value in parameters:
            if np.ndim(value) != 0:
                raise ValueError("qelrng.dask takes scalar parameters only")
        shape = () if size is None else ((int(size),) if np.ndim(size) == 0 else
                                         tuple(int(n) for n in size))
        count = math.prod(shape)
        snapshot = self._bits.state["state"]["snapshot"]
        # One serial value from a copy checks the parameters as the serial fill does and
        # gives the dtype.
        dtype = np.asarray(_draw(_restored(self._bits.method, snapshot), variate, parameters,
                                 1)).dtype
        normalized = normalize_chunks(chunks, shape, dtype=dtype)
        per_value = _native_words(self._bits, variate, value_bits)
        largest_gap = 0 if self._bits.method in _CHEAP_ADVANCE else _JUMP_GAP
        name = f"qelrng-{variate}-" + tokenize(self._bits.method, snapshot, variate,
                                                parameters, shape, normalized, str(dtype))
        graph = {}
        starts = [np.cumsum((0,) + c[:-1]) for c in normalized]
        for index in np.ndindex(*[len(c) for c in normalized]):
            start = tuple(int(starts[axis][i]) for axis, i in enumerate(index))
            block = tuple(normalized[axis][i] for axis, i in enumerate(index))
            graph[(name,) + index] = (_chunk, self._bits.method, snapshot, variate, parameters,
                                      value_bits, dtype, start, block, shape, largest_gap)
        # The source moves past the array, as the serial fill moves it.
        if count:
            self._bits.advance(count * per_value)
        layer = HighLevelGraph.from_collections(name, graph, dependencies=())
        return da.Array(layer, name, normalized, dtype=dtype)

    def random_raw(self, size=None, chunks="auto"):
        """random_raw(size=None, chunks="auto")

        The method's 64-bit words (next_u64), as BitGenerator.random_raw gives them.
        """
        return self._array("random_raw", (), size, chunks, 64)

    def random(self, size=None, dtype=np.float64, chunks="auto"):
        """random(size=None, dtype=np.float64, chunks="auto")

        Doubles in [0, 1) of one 64-bit word each, or float32 values of one 32-bit word.
        """
        bits = 32 if np.dtype(dtype) == np.float32 else 64
        return self._array("random", (("dtype", np.dtype(dtype)),), size, chunks, bits)

    def standard_normal(self, size=None, dtype=np.float64, chunks="auto"):
        """standard_normal(size=None, dtype=np.float64, chunks="auto")

        Standard normal values of one word each (64-bit, or 32-bit for float32).
        """
        bits = 32 if np.dtype(dtype) == np.float32 else 64
        return self._array("standard_normal", (("dtype", np.dtype(dtype)),), size, chunks, bits)

    def normal(self, loc=0.0, scale=1.0, size=None, chunks="auto"):
        """normal(loc=0.0, scale=1.0, size=None, chunks="auto")

        Normal values loc + scale * z, z a standard normal value; scalar loc and scale.
        """
        return self._array("normal", (("loc", loc), ("scale", scale)), size, chunks, 64)

    def standard_exponential(self, size=None, chunks="auto"):
        """standard_exponential(size=None, chunks="auto")

        Standard exponential doubles of one 64-bit word each.
        """
        return self._array("standard_exponential", (), size, chunks, 64)

    def exponential(self, scale=1.0, size=None, chunks="auto"):
        """exponential(scale=1.0, size=None, chunks="auto")

        Exponential values scale * e, e a standard exponential value; a scalar scale.
        """
        return self._array("exponential", (("scale", scale),), size, chunks, 64)

    def uniform(self, low=0.0, high=1.0, size=None, chunks="auto"):
        """uniform(low=0.0, high=1.0, size=None, chunks="auto")

        Doubles in [low, high) of one 64-bit word each: low + (high - low) u, never high.
        """
        return self._array("uniform", (("low", low), ("high", high)), size, chunks, 64)

    def integers(self, low, high=None, size=None, dtype=np.int64, endpoint=False,
                 chunks="auto"):
        """integers(low, high=None, size=None, dtype=np.int64, endpoint=False, chunks="auto")

        Unbiased integers from low to high (high excluded unless endpoint) of one 64-bit
        word each, as qelrng.Generator.integers draws them; scalar bounds.
        """
        if high is None:
            low, high = 0, low
        parameters = (("low", low), ("high", high), ("dtype", np.dtype(dtype)),
                      ("endpoint", bool(endpoint)))
        return self._array("integers", parameters, size, chunks, 64)
