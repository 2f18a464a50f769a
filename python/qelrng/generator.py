"""qelrng.Generator: numpy's Generator, with random, standard_normal, normal,
standard_exponential, exponential, integers, shuffle and permutation drawn by the engine's
variate fills, and every other distribution numpy's own over the same bit generator."""
from collections.abc import MutableSequence
from operator import index

import numpy as np

from qelrng._bit_generator import (BitGenerator, fill_integers, fill_integers_each,
                                   fill_permutation, fill_real, shuffle_items)

# The method default_rng opens: counter-based, without a failure in the statistical
# batteries, and the fastest in bulk.
DEFAULT_METHOD = "FRY4X64"
# The integer fills by the dtype they write; the narrower dtypes are filled as 32-bit
# integers of their range and converted.
_INTEGER_FILLS = {"int64": np.int64, "uint64": np.uint64, "int32": np.int32,
                  "uint32": np.uint32, "int16": np.int32, "int8": np.int32,
                  "uint16": np.uint32, "uint8": np.uint32, "bool": np.uint32}
_REAL_DTYPES = (np.dtype(np.float64), np.dtype(np.float32))


def _shape(size):
    if size is None:
        return ()
    return (index(size),) if np.ndim(size) == 0 else tuple(index(n) for n in size)


def _output(size, dtype, out):
    """numpy's rules for size, dtype and out: the array to fill."""
    if out is None:
        return np.empty(_shape(size), dtype)
    if not isinstance(out, np.ndarray):
        raise TypeError(f"out must be a numpy array, not {type(out).__name__}")
    if out.dtype != dtype:
        raise TypeError(f"Supplied output array has the wrong type. Expected {dtype},"
                        f" got {out.dtype}")
    if not (out.flags.c_contiguous and out.flags.writeable and out.flags.aligned and
            out.dtype.isnative):
        raise ValueError("Supplied output array must be contiguous, writable, aligned, and in"
                         " machine byte-order.")
    if size is not None and _shape(size) != out.shape:
        raise ValueError("size must match out.shape when used together")
    return out


def _result(values, size, out):
    """What numpy returns: a Python float or a numpy integer for size None and scalar
    parameters, else the array."""
    if size is None and out is None and values.ndim == 0:
        value = values[()]
        return float(value) if values.dtype.kind == "f" else value
    return values


def _real_dtype(dtype, what):
    dtype = np.dtype(dtype)
    if dtype not in _REAL_DTYPES:
        raise TypeError(f"Unsupported dtype {dtype!r} for {what}")
    return dtype


def _is_finite_scalar(*values):
    return all(np.ndim(v) == 0 and np.isfinite(v) for v in values)


def _broadcast_shape(size, *parameters):
    """The shape of a draw with array parameters, checked against size as numpy checks it."""
    shape = np.broadcast_shapes(*(np.shape(p) for p in parameters))
    if size is None:
        return shape
    if np.broadcast_shapes(shape, _shape(size)) != _shape(size):
        raise ValueError(f"shape mismatch: objects cannot be broadcast to a single shape"
                         f" {shape} and size {_shape(size)}")
    return _shape(size)


class Generator(np.random.Generator):
    """Generator(bit_generator, *, threads=1)

    numpy's Generator over a qelrng.BitGenerator, with its most used distributions drawn
    by the engine's variate fills: random, standard_normal, normal, standard_exponential,
    exponential, integers, shuffle and permutation keep numpy's signatures, dtypes, size
    shapes and out=, hold the bit generator's lock and release the GIL. Every other method
    is numpy's own, drawing through the bit generator.

    Parameters
    ----------
    bit_generator : qelrng.BitGenerator
        The method to draw from.
    threads : int, optional
        The fills' thread count (0: one a processor). The values are the same whatever it
        is.

    Notes
    -----
    Value i of a fill reads word i of the method's 64-bit words (one 32-bit word for the
    float32 variates; on RANUNI, whose draws lie below 2**31, words assembled from three
    and two whole draws, as numpy's next_uint64 and next_uint32 over it are), so the values
    are the same in one call of n or in n calls of one, and array parameters give what
    scalar ones give value by value. They are not the values
    numpy's own Generator draws over the same bit generator.
    """

    def __init__(self, bit_generator, *, threads=1):
        if not isinstance(bit_generator, BitGenerator):
            raise TypeError("qelrng.Generator needs a qelrng.BitGenerator, not"
                            f" {type(bit_generator).__name__}")
        super().__init__(bit_generator)
        if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)) or \
                not 0 <= threads < 2**32:
            raise ValueError(f"threads {threads!r} must be a whole number from 0 to 2**32 - 1")
        self._threads = int(threads)

    @property
    def threads(self):
        """The fills' thread count."""
        return self._threads

    def __repr__(self):
        return f"Generator({self.bit_generator.method})"

    def __reduce__(self):
        return (_generator, (self.bit_generator, self._threads))

    def _real(self, variate, a, b, size, dtype, out):
        values = _output(size, dtype, out)
        fill_real(self.bit_generator, variate, values, a, b, self._threads)
        return _result(values, size, out)

    def _scaled(self, variate, loc, scale, size):
        """loc + scale * v of the standard variate v: the engine's fill for finite scalar
        parameters, else a standard fill of the broadcast shape and the same operations in
        numpy (loc + 0.0 changes no exponential value: scale * e is never -0.0)."""
        if np.any(np.less(scale, 0)):
            raise ValueError("scale < 0")
        if _is_finite_scalar(loc, scale):
            return self._real(variate, float(loc), float(scale), size, np.float64, None)
        standard = self._real(variate, 0.0, 1.0, _broadcast_shape(size, loc, scale), np.float64,
                              None)
        return _result(np.add(np.asarray(loc, np.float64),
                              np.multiply(np.asarray(scale, np.float64), standard)), size, None)

    def random(self, size=None, dtype=np.float64, out=None):
        """random(size=None, dtype=np.float64, out=None)

        Doubles in [0, 1): (w >> 11) * 2**-53 of one 64-bit word each; float32 values
        (w >> 8) * 2**-24 of one 32-bit word each.

        Parameters
        ----------
        size : int or tuple of int, optional
        dtype : {numpy.float64, numpy.float32}, optional
        out : numpy.ndarray, optional
            A C-contiguous array of dtype to fill.

        Returns
        -------
        float or numpy.ndarray
        """
        return self._real("uniform", 0.0, 1.0, size, _real_dtype(dtype, "random"), out)

    def standard_normal(self, size=None, dtype=np.float64, out=None):
        """standard_normal(size=None, dtype=np.float64, out=None)

        Standard normal values, by the engine's ziggurat on one word each.

        Parameters
        ----------
        size : int or tuple of int, optional
        dtype : {numpy.float64, numpy.float32}, optional
        out : numpy.ndarray, optional

        Returns
        -------
        float or numpy.ndarray
        """
        return self._real("normal", 0.0, 1.0, size, _real_dtype(dtype, "standard_normal"), out)

    def normal(self, loc=0.0, scale=1.0, size=None):
        """normal(loc=0.0, scale=1.0, size=None)

        Normal values loc + scale * z, z a standard normal value.

        Parameters
        ----------
        loc, scale : float or array_like of floats
            Broadcast together and with size, as numpy broadcasts them; scale >= 0.
        size : int or tuple of int, optional

        Returns
        -------
        float or numpy.ndarray
        """
        return self._scaled("normal", loc, scale, size)

    def standard_exponential(self, size=None, dtype=np.float64, method="zig", out=None):
        """standard_exponential(size=None, dtype=np.float64, method="zig", out=None)

        Standard exponential values, by the engine's ziggurat on one word each. float32
        values and method "inv" are numpy's own.

        Parameters
        ----------
        size : int or tuple of int, optional
        dtype : {numpy.float64, numpy.float32}, optional
        method : {"zig", "inv"}, optional
        out : numpy.ndarray, optional

        Returns
        -------
        float or numpy.ndarray
        """
        if method != "zig" or np.dtype(dtype) != np.float64:
            return super().standard_exponential(size, dtype, method, out)
        return self._real("exponential", 0.0, 1.0, size, np.float64, out)

    def exponential(self, scale=1.0, size=None):
        """exponential(scale=1.0, size=None)

        Exponential values scale * e, e a standard exponential value.

        Parameters
        ----------
        scale : float or array_like of floats
            scale >= 0, broadcast with size as numpy broadcasts it.
        size : int or tuple of int, optional

        Returns
        -------
        float or numpy.ndarray
        """
        return self._scaled("exponential", 0.0, scale, size)

    def integers(self, low, high=None, size=None, dtype=np.int64, endpoint=False):
        """integers(low, high=None, size=None, dtype=np.int64, endpoint=False)

        Unbiased integers from low to high (high excluded unless endpoint), by Lemire's
        multiply-and-reject on one 64-bit word each (a rejected word continues on words of
        its own).

        Parameters
        ----------
        low, high : int or array_like of ints
            high None draws from 0 to low. Arrays are broadcast together and with size.
        size : int or tuple of int, optional
        dtype : numpy integer dtype or bool, optional
        endpoint : bool, optional

        Returns
        -------
        numpy integer or numpy.ndarray
        """
        dtype = np.dtype(dtype)
        if dtype.name not in _INTEGER_FILLS:
            raise TypeError(f"Unsupported dtype {dtype!r} for integers")
        if high is None:
            low, high = 0, low
        if not all(isinstance(b, (int, np.integer)) or np.asarray(b).dtype.kind in "iub"
                   for b in (low, high)):
            return super().integers(low, high, size, dtype, endpoint)
        limits = np.iinfo(dtype) if dtype.kind != "b" else np.iinfo(np.uint8)
        top = 1 if dtype.kind == "b" else limits.max
        last = high if endpoint else np.subtract(high, 1, dtype=object)
        if np.any(np.less(low, limits.min)):
            raise ValueError(f"low is out of bounds for {dtype}")
        if np.any(np.greater(last, top)):
            raise ValueError(f"high is out of bounds for {dtype}")
        fill_dtype = np.dtype(_INTEGER_FILLS[dtype.name])
        if np.ndim(low) == 0 and np.ndim(high) == 0:
            values = np.empty(_shape(size), fill_dtype)
            if values.size == 0:
                return values.astype(dtype)
            if low > last:
                raise ValueError("low > high" if endpoint else "low >= high")
            fill_integers(self.bit_generator, values, int(low), int(last), self._threads)
        else:
            shape = _broadcast_shape(size, low, high)
            wide = np.dtype(np.uint64 if fill_dtype.kind == "u" else np.int64)
            lows = np.ascontiguousarray(np.broadcast_to(low, shape), dtype=wide)
            lasts = np.ascontiguousarray(np.broadcast_to(last, shape).astype(object), dtype=wide)
            if np.any(lows > lasts):
                raise ValueError("low > high" if endpoint else "low >= high")
            values = np.empty(shape, wide)
            if values.size and lows.min() == lows.max() and lasts.min() == lasts.max():
                # One range for all: one fill gives what a value at a time gives.
                fill_integers(self.bit_generator, values, int(lows.flat[0]), int(lasts.flat[0]),
                              self._threads)
            else:
                fill_integers_each(self.bit_generator, values, lows, lasts)
        return _result(values.astype(dtype, copy=False), size, None)

    def shuffle(self, x, axis=0):
        """shuffle(x, axis=0)

        Shuffles x in place along axis, by Fisher-Yates from the top on bounded integers;
        a list or other mutable sequence is shuffled as its items.

        Parameters
        ----------
        x : numpy.ndarray or MutableSequence
        axis : int, optional
            numpy arrays only.
        """
        if isinstance(x, np.ndarray) and x.ndim > 0 and x.flags.writeable:
            axis = np.core.multiarray.normalize_axis_index(axis, x.ndim)
            n = x.shape[axis]
            if axis == 0 and x.flags.c_contiguous:
                shuffle_items(self.bit_generator, x, n, x.itemsize * (x.size // max(n, 1)))
            else:
                x[...] = np.take(x, self._shuffled_indices(n), axis=axis)
        elif isinstance(x, MutableSequence) and not isinstance(x, np.ndarray) and axis == 0:
            items = [x[i] for i in self._shuffled_indices(len(x))]
            for i, item in enumerate(items):
                x[i] = item
        else:
            super().shuffle(x, axis)

    def _shuffled_indices(self, n):
        indices = np.arange(n, dtype=np.int64)
        shuffle_items(self.bit_generator, indices, n, indices.itemsize)
        return indices

    def permutation(self, x, axis=0):
        """permutation(x, axis=0)

        A permutation of range(x) for an int x; for an array, a copy shuffled along axis
        as shuffle shuffles it.

        Parameters
        ----------
        x : int or array_like
        axis : int, optional

        Returns
        -------
        numpy.ndarray
        """
        if isinstance(x, (int, np.integer)) and not isinstance(x, bool):
            values = np.empty(index(x), np.uint64)
            fill_permutation(self.bit_generator, values)
            return values.astype(np.int64)
        values = np.array(x)
        # numpy's refusal of a 0-dimensional x: its axis is out of bounds.
        np.core.multiarray.normalize_axis_index(axis, values.ndim)
        self.shuffle(values, axis)
        return values


def _generator(bit_generator, threads):
    return Generator(bit_generator, threads=threads)


def default_rng(seed=None, method=DEFAULT_METHOD, *, key=0, stream=0, threads=1):
    """default_rng(seed=None, method="FRY4X64", *, key=0, stream=0, threads=1)

    A qelrng.Generator over a new qelrng.BitGenerator, as numpy's default_rng gives a
    Generator.

    Parameters
    ----------
    seed : None, int, sequence of int, SeedSequence, BitGenerator or Generator, optional
        Taken as qelrng.BitGenerator takes it; a qelrng.BitGenerator is wrapped and a
        qelrng.Generator returned as it is (method, key and stream are then not used).
    method : str, optional
        The method's name or alias.
    key, stream : int, optional
    threads : int, optional
        The fills' thread count; the values are the same whatever it is.

    Returns
    -------
    Generator
    """
    if isinstance(seed, Generator):
        return seed
    if isinstance(seed, BitGenerator):
        return Generator(seed, threads=threads)
    return Generator(BitGenerator(method, seed=seed, key=key, stream=stream), threads=threads)
