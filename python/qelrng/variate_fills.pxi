# The engine's variate fills, for qelrng.Generator: each call fills a whole array from the
# bit generator's method, holding its lock and with the GIL released. Value i of a fill
# reads word i of the method's words (one 64-bit word a double or integer, one 32-bit word
# a float32), so a fill of n values equals n fills of one. The callers check shapes, dtypes
# and parameters as numpy does; the engine refuses what they let through, naming nothing
# drawn.

cdef extern from "qelrng/qelrng.h" nogil:
    qelrng_status qelrng_normal(qelrng_generator*, double mean, double sd, double* out,
                                size_t n, unsigned threads)
    qelrng_status qelrng_exponential(qelrng_generator*, double scale, double* out, size_t n,
                                     unsigned threads)
    qelrng_status qelrng_uniform_range(qelrng_generator*, double a, double b, double* out,
                                       size_t n, unsigned threads)
    qelrng_status qelrng_normal_f32(qelrng_generator*, float mean, float sd, float* out,
                                    size_t n, unsigned threads)
    qelrng_status qelrng_uniform_f32(qelrng_generator*, float a, float b, float* out, size_t n,
                                     unsigned threads)
    qelrng_status qelrng_integers_i32(qelrng_generator*, int32_t lo, int32_t hi, int32_t* out,
                                      size_t n, unsigned threads)
    qelrng_status qelrng_integers_u32(qelrng_generator*, uint32_t lo, uint32_t hi,
                                      uint32_t* out, size_t n, unsigned threads)
    qelrng_status qelrng_integers_i64(qelrng_generator*, int64_t lo, int64_t hi, int64_t* out,
                                      size_t n, unsigned threads)
    qelrng_status qelrng_integers_u64(qelrng_generator*, uint64_t lo, uint64_t hi,
                                      uint64_t* out, size_t n, unsigned threads)
    qelrng_status qelrng_shuffle(qelrng_generator*, void* items, size_t n, size_t item_size)
    qelrng_status qelrng_permutation(qelrng_generator*, uint64_t* out, size_t n)

_REAL_VARIATES = ("normal", "exponential", "uniform")


cdef BitGenerator opened(bits):
    if not isinstance(bits, BitGenerator):
        raise TypeError(f"qelrng.Generator needs a qelrng.BitGenerator, not {type(bits).__name__}")
    (<BitGenerator>bits)._require_open()
    return <BitGenerator>bits


def fill_real(bits, variate, cnp.ndarray out, double a, double b, threads):
    """fill_real(bits, variate, out, a, b, threads)

    Fills the float64 or float32 array `out` with the variate: "normal" (mean a, sd b),
    "exponential" (scale b; a is 0) or "uniform" (in [a, b)).
    """
    cdef BitGenerator source = opened(bits)
    cdef qelrng_generator* g = source._generator
    cdef size_t n = out.size
    cdef unsigned count = <unsigned>word(threads, "threads", _THREAD_LIMIT)
    cdef void* data = cnp.PyArray_DATA(out)
    cdef bint single = out.dtype == np.float32
    cdef int chosen = _REAL_VARIATES.index(variate)
    cdef qelrng_status status = QELRNG_OK
    if single and chosen == 1:
        raise TypeError("the float32 exponential is numpy's: qelrng.Generator passes it on")
    with source.lock:
        with nogil:
            if chosen == 0 and single:
                status = qelrng_normal_f32(g, <float>a, <float>b, <float*>data, n, count)
            elif chosen == 0:
                status = qelrng_normal(g, a, b, <double*>data, n, count)
            elif chosen == 1:
                status = qelrng_exponential(g, b, <double*>data, n, count)
            elif single:
                status = qelrng_uniform_f32(g, <float>a, <float>b, <float*>data, n, count)
            else:
                status = qelrng_uniform_range(g, a, b, <double*>data, n, count)
    check(status, g, f"{variate}({a}, {b}) of {out.dtype}")


def fill_integers(bits, cnp.ndarray out, lo, hi, threads):
    """fill_integers(bits, out, lo, hi, threads)

    Fills `out` (int32, uint32, int64 or uint64) with unbiased integers from lo to hi, both
    included.
    """
    cdef BitGenerator source = opened(bits)
    cdef qelrng_generator* g = source._generator
    cdef size_t n = out.size
    cdef unsigned count = <unsigned>word(threads, "threads", _THREAD_LIMIT)
    cdef void* data = cnp.PyArray_DATA(out)
    cdef int kind = ("int32", "uint32", "int64", "uint64").index(out.dtype.name)
    cdef int64_t signed_lo = lo if kind % 2 == 0 else 0
    cdef int64_t signed_hi = hi if kind % 2 == 0 else 0
    cdef uint64_t unsigned_lo = lo if kind % 2 == 1 else 0
    cdef uint64_t unsigned_hi = hi if kind % 2 == 1 else 0
    cdef qelrng_status status = QELRNG_OK
    with source.lock:
        with nogil:
            if kind == 0:
                status = qelrng_integers_i32(g, <int32_t>signed_lo, <int32_t>signed_hi,
                                             <int32_t*>data, n, count)
            elif kind == 1:
                status = qelrng_integers_u32(g, <uint32_t>unsigned_lo, <uint32_t>unsigned_hi,
                                             <uint32_t*>data, n, count)
            elif kind == 2:
                status = qelrng_integers_i64(g, signed_lo, signed_hi, <int64_t*>data, n, count)
            else:
                status = qelrng_integers_u64(g, unsigned_lo, unsigned_hi, <uint64_t*>data, n,
                                             count)
    check(status, g, f"integers from {lo} to {hi} of {out.dtype}")


def fill_integers_each(bits, cnp.ndarray out, cnp.ndarray lo, cnp.ndarray hi):
    """fill_integers_each(bits, out, lo, hi)

    Fills `out` (int64 or uint64) value by value, value i from lo[i] to hi[i] (arrays of
    out's dtype and size): each value reads the word a fill would give it.
    """
    cdef BitGenerator source = opened(bits)
    cdef qelrng_generator* g = source._generator
    cdef size_t n = out.size
    cdef size_t i = 0
    cdef bint signed = out.dtype == np.int64
    cdef int64_t* signed_out = <int64_t*>cnp.PyArray_DATA(out)
    cdef int64_t* signed_lo = <int64_t*>cnp.PyArray_DATA(lo)
    cdef int64_t* signed_hi = <int64_t*>cnp.PyArray_DATA(hi)
    cdef uint64_t* unsigned_out = <uint64_t*>cnp.PyArray_DATA(out)
    cdef uint64_t* unsigned_lo = <uint64_t*>cnp.PyArray_DATA(lo)
    cdef uint64_t* unsigned_hi = <uint64_t*>cnp.PyArray_DATA(hi)
    cdef qelrng_status status = QELRNG_OK
    with source.lock:
        with nogil:
            for i in range(n):
                if signed:
                    status = qelrng_integers_i64(g, signed_lo[i], signed_hi[i], signed_out + i,
                                                 1, 1)
                else:
                    status = qelrng_integers_u64(g, unsigned_lo[i], unsigned_hi[i],
                                                 unsigned_out + i, 1, 1)
                if status != QELRNG_OK:
                    break
    check(status, g, f"integers of {out.dtype}, value {i}")


def shuffle_items(bits, cnp.ndarray items, size_t n, size_t item_size):
    """shuffle_items(bits, items, n, item_size)

    Shuffles the n items of item_size bytes each at the start of the C-contiguous array
    `items` in place.
    """
    cdef BitGenerator source = opened(bits)
    cdef void* data = cnp.PyArray_DATA(items)
    cdef qelrng_status status
    with source.lock:
        with nogil:
            status = qelrng_shuffle(source._generator, data, n, item_size)
    check(status, source._generator, f"shuffle of {n} items of {item_size} bytes")


def fill_permutation(bits, cnp.ndarray out):
    """fill_permutation(bits, out)

    Fills the uint64 array `out` with a permutation of 0 to out.size - 1.
    """
    cdef BitGenerator source = opened(bits)
    cdef uint64_t* data = <uint64_t*>cnp.PyArray_DATA(out)
    cdef size_t n = out.size
    cdef qelrng_status status
    with source.lock:
        with nogil:
            status = qelrng_permutation(source._generator, data, n)
    check(status, source._generator, f"permutation of {n}")
