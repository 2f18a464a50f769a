# cython: language_level=3, boundscheck=False, wraparound=False
"""The numpy BitGenerator over qelrng's C API.

numpy's record draws through numpy_words.h: the method's own next_u64 and next_u32 slots,
with numpy's half-word buffer for 32-bit draws from 64-bit methods and 53-bit doubles on
every method. Bulk draws (random_raw, uniform) fill a whole array with one call into the
engine.
"""
from libc.stdint cimport int32_t, int64_t, uint32_t, uint64_t

import numpy as np
cimport numpy as cnp
from numpy.random cimport BitGenerator as NumpyBitGenerator
from numpy.random.bit_generator import ISeedSequence, SeedlessSeedSequence, SeedSequence

cnp.import_array()

cdef extern from "qelrng/qelrng.h" nogil:
    ctypedef struct qelrng_generator:
        pass
    ctypedef uint32_t qelrng_status
    ctypedef enum qelrng_slot:
        QELRNG_SLOT_STANDARD
        QELRNG_SLOT_NEXT_U32
        QELRNG_SLOT_NEXT_U64
    ctypedef struct qelrng_bit_source:
        void* state
        uint64_t (*next_u64)(void* state) nogil
        uint32_t (*next_u32)(void* state) nogil
        double (*next_double)(void* state) nogil
    qelrng_status QELRNG_OK
    qelrng_status QELRNG_ERROR_UNKNOWN_METHOD
    qelrng_status QELRNG_ERROR_CONSTANT_SEQUENCE
    qelrng_status qelrng_open(qelrng_generator** generator, const char* method, uint64_t seed,
                              uint64_t key, uint64_t stream)
    void qelrng_close(qelrng_generator* generator)
    qelrng_status qelrng_reseed(qelrng_generator* generator, uint64_t seed, uint64_t key,
                                uint64_t stream)
    const char* qelrng_method(const qelrng_generator* generator)
    uint64_t qelrng_seed_used(const qelrng_generator* generator)
    int qelrng_word_bits(const qelrng_generator* generator)
    const char* qelrng_method_at(size_t index)
    uint32_t qelrng_next_u32(qelrng_generator* generator)
    uint64_t qelrng_next_u64(qelrng_generator* generator)
    qelrng_status qelrng_fill_parallel(qelrng_generator* generator, qelrng_slot slot,
                                       void* destination, uint64_t destination_bytes,
                                       uint64_t count, uint32_t threads)
    qelrng_status qelrng_advance(qelrng_generator* generator, uint64_t distance_low,
                                 uint64_t distance_high)
    qelrng_status qelrng_substream(qelrng_generator* generator, uint64_t index)
    qelrng_status qelrng_jump(qelrng_generator* generator, uint64_t jumps)
    qelrng_status qelrng_slot_from_name(const char* name, qelrng_slot* slot)
    const char* qelrng_slot_name(qelrng_slot slot)
    qelrng_status qelrng_bits(qelrng_generator* generator, qelrng_slot double_slot,
                              qelrng_bit_source* source)
    uint64_t qelrng_snapshot_size(const qelrng_generator* generator)
    qelrng_status qelrng_save(const qelrng_generator* generator, void* buffer, uint64_t size)
    qelrng_status qelrng_restore(qelrng_generator* generator, const void* buffer, uint64_t size)
    const char* qelrng_status_text(qelrng_status status)
    const char* qelrng_last_error(const qelrng_generator* generator)
    qelrng_status qelrng_seek(qelrng_generator* generator, uint64_t position)

cdef extern from "numpy_words.h" nogil:
    ctypedef struct qelrng_numpy_words:
        qelrng_bit_source method
        int has_uint32
        uint32_t uinteger
    uint64_t qelrng_method_next_u64(void* words)
    uint32_t qelrng_method_next_u32(void* words)
    uint32_t qelrng_halves_next_uint32(void* words)
    double qelrng_wide_next_double(void* words)
    double qelrng_narrow_next_double(void* words)
    uint64_t qelrng_short_next_uint64(void* words)
    uint32_t qelrng_short_next_uint32(void* words)
    double qelrng_short_next_double(void* words)

_WORD_LIMIT = 1 << 64
_WORD32_LIMIT = 1 << 32
_THREAD_LIMIT = _WORD32_LIMIT  # the C API takes thread counts as 32-bit words
_STATE_NAME = "qelrng.BitGenerator"
# The keys of a state dict, and the two that numpy's RandomState adds to the dict it passes
# on (its own cached normal), which the bit generator leaves to it.
_STATE_KEYS = frozenset({"bit_generator", "state", "has_uint32", "uinteger"})
_RANDOMSTATE_KEYS = frozenset({"has_gauss", "gauss"})
# Methods whose words are an arithmetic progression: each word is the one before minus a
# fixed step. numpy takes them only when asked to (allow_progression) and only with an odd
# step, which changes every bit of the words; an even step leaves low bits that never
# change, on which numpy's bounded draws wait for ever.
_PROGRESSIONS = frozenset({"SUBKEY32", "SUBKEY64"})
# Where a snapshot's header (little-endian) keeps the key and the stream given.
_SNAPSHOT_KEY = 48
_SNAPSHOT_STREAM = 56
# How many words of a seed sequence are tried for a method's integer seed: a word that is 0
# or a seed the method cannot start from (a fixed point) passes to the next.
_SEED_WORDS_TRIED = 8


def methods():
    """methods()

    The record names of the nineteen methods.

    Returns
    -------
    list of str
        The names in the method table's order; BitGenerator also takes each method's
        aliases (any letter case).
    """
    names = []
    cdef size_t i = 0
    while qelrng_method_at(i) != NULL:
        names.append(qelrng_method_at(i).decode())
        i += 1
    return names


def slots():
    """slots()

    The names of the slots that BitGenerator.uniform and the command-line tool draw from.

    Returns
    -------
    list of str
        "standard" (the generator's own uniform), "next_u32", "next_u64" and the uniform
        slots of the method record, such as "uniform53_open_odd".
    """
    names = []
    cdef int number
    for number in range(64):
        if qelrng_slot_name(<qelrng_slot>number) != NULL:
            names.append(qelrng_slot_name(<qelrng_slot>number).decode())
    return names


cdef str refusal(qelrng_status status, const qelrng_generator* generator):
    """What the C API refused and why, by name, value and limit: its detail for the
    generator (a null one: the thread's last refusal without a generator), without the
    name of the C function, or the status's text where it gives none."""
    detail = qelrng_last_error(generator).decode()
    if not detail:
        return qelrng_status_text(status).decode()
    function, separator, text = detail.partition(": ")
    return text if separator and function.startswith("qelrng_") else detail


cdef check(qelrng_status status, const qelrng_generator* generator, what=None):
    """Raises ValueError with the C API's detail, after `what` where it adds the door's
    context, unless status is success."""
    if status != QELRNG_OK:
        reason = refusal(status, generator)
        raise ValueError(f"{what}: {reason}" if what else reason)


cdef uint64_t word(value, what, limit=_WORD_LIMIT) except? 0:
    """A whole number from 0 to limit - 1; None reads as 0."""
    if value is None:
        return 0
    if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
        raise TypeError(f"{what} must be a whole number from 0 to {limit - 1}, not {value!r}")
    if not 0 <= int(value) < limit:
        raise ValueError(f"{what} {value} is out of range: it must be from 0 to {limit - 1}")
    return int(value)


cdef qelrng_slot slot_named(name) except *:
    cdef qelrng_slot slot
    if not isinstance(name, str):
        raise TypeError(f"slot must be a slot's name, such as 'standard', not {name!r}")
    if "\0" in name or qelrng_slot_from_name(name.encode(), &slot) != QELRNG_OK:
        raise ValueError(f"slot {name!r} is no slot's name (qelrng.slots() lists them)")
    return slot


cdef str opening_refused(qelrng_status status):
    """Why a method could not be opened."""
    reason = refusal(status, NULL)
    if status == QELRNG_ERROR_UNKNOWN_METHOD:
        return f"{reason} (qelrng.methods() lists them)"
    return reason


def _method_name(method):
    if not isinstance(method, str):
        raise TypeError(f"method must be a method's name, such as 'MT64', not {method!r}"
                        " (a seed goes in seed=)")
    if "\0" in method:
        raise ValueError(f"method {method!r} holds a NUL character: no method's name does")
    return method


def _seed_sequence(seed, method):
    """The seed sequence of a seed argument that is not an integer: None (fresh entropy), a
    seed sequence, or a sequence of whole numbers (SeedSequence's entropy)."""
    if seed is None:
        return SeedSequence()
    if isinstance(seed, ISeedSequence):
        return seed
    if isinstance(seed, (str, bytes, float, bool)) or np.ndim(seed) != 1:
        raise TypeError(f"{method} seed must be None, a whole number, a sequence of whole"
                        f" numbers or a SeedSequence, not {seed!r}")
    return SeedSequence([word(value, f"{method} seed entry") for value in seed])


def _rebuild(identity):
    """A bit generator of the method that `identity` names, for a state to be put in it:
    what pickling and copying call, with the state they carry applied after."""
    method, seed_seq, allow_progression = identity
    generator = BitGenerator.__new__(BitGenerator)
    (<BitGenerator>generator)._open_for_state(method, seed_seq, allow_progression)
    return generator


cdef class BitGenerator(NumpyBitGenerator):
    """BitGenerator(method="MTHYBRID", seed=None, key=0, stream=0, *, allow_progression=False)

    A numpy bit generator over one of qelrng's methods, for numpy.random.Generator,
    numpy.random.RandomState and every numpy distribution.

    Parameters
    ----------
    method : str
        A method's name or alias, in any letter case; qelrng.methods() lists them.
    seed : None, int, sequence of int or SeedSequence, optional
        An int from 1 to the method's largest seed is the method's own integer seed: the
        same number gives the same words as ``qelrng draw --seed`` and the C and C++ doors.
        None draws fresh entropy from the operating system into a SeedSequence; a
        SeedSequence, or a sequence of ints taken as SeedSequence(seed), gives the method's
        integer seed from its generated words. Either way ``seed_used`` reads the integer
        seed back, so the run can be repeated. 0 is refused: use None for a fresh seed.
        RDRAND takes no seed.
    key, stream : int, optional
        The method's key and stream, 0 for none, as at the other doors.
    allow_progression : bool, optional
        SUBKEY32 and SUBKEY64 give an arithmetic progression, not random words, and are
        refused unless this is True; even then their step (the key and stream packed
        together) must be odd, so that every bit of their words changes.

    Raises
    ------
    TypeError
        An argument of the wrong type.
    ValueError
        A name that is no method's, a seed, key, stream or thread count the method cannot
        take; the message names the method and the value.
    RuntimeError
        ``__init__`` called on a bit generator that is open already.

    Notes
    -----
    numpy draws from it as follows: on 64-bit methods ``next_uint64`` is the method's
    ``next_u64``, ``next_uint32`` the low and then the high half of one such word, and
    ``next_double`` is ``(next_u64 >> 11) * 2**-53``; on 32-bit methods ``next_uint32`` is
    the method's ``next_u32``, ``next_uint64`` two of them (the first in the high half),
    and ``next_double`` is built from two words as numpy's MT19937 builds it, so that
    ``RandomState(BitGenerator("MT32", seed=s))`` gives ``RandomState(s)``'s values. RANUNI's
    31-bit words are assembled into full 32-bit and 64-bit words and 53-bit doubles.
    """
    cdef qelrng_generator* _generator
    cdef qelrng_numpy_words _words
    cdef object _key
    cdef object _stream
    cdef bint _allow_progression

    def __init__(self, method="MTHYBRID", seed=None, key=0, stream=0, *,
                 allow_progression=False):
        if self._generator != NULL:
            raise RuntimeError(f"this BitGenerator is open on {self.method} already: make a"
                               " new one instead of calling __init__ again")
        method = _method_name(method)
        cdef uint64_t key_word = word(key, f"{method} key")
        cdef uint64_t stream_word = word(stream, f"{method} stream")
        if isinstance(seed, bool) or seed is not None and not isinstance(seed, (int, np.integer)):
            seed_seq = _seed_sequence(seed, method)
            self._open(method, None, seed_seq, key_word, stream_word, allow_progression)
        elif seed is None:
            self._open(method, None, None, key_word, stream_word, allow_progression)
        else:
            if seed == 0:
                raise ValueError(f"{method} seed 0 is no seed: pass seed=None for a fresh one,"
                                 " which seed_used then reads back")
            seed_word = word(seed, f"{method} seed")
            self._open(method, seed_word, SeedSequence(int(seed)), key_word, stream_word,
                       allow_progression)

    cdef _open(self, method, seed_word, seed_seq, uint64_t key, uint64_t stream,
               bint allow_progression):
        """Opens the method with an integer seed, or with one drawn from seed_seq (None: a
        fresh SeedSequence), checks that numpy can use its words and binds numpy's record."""
        if method.strip().upper() in _PROGRESSIONS and not allow_progression:
            self._refuse_progression(method.strip().upper())
        cdef qelrng_generator* opened = NULL
        cdef qelrng_status status = qelrng_open(&opened, method.encode(),
                                                seed_word if seed_word is not None else 0,
                                                key, stream)
        if status != QELRNG_OK:
            raise ValueError(opening_refused(status))
        self._generator = opened
        try:
            if qelrng_word_bits(opened) == 0:
                if seed_word is not None or seed_seq is not None and \
                        not isinstance(seed_seq, SeedlessSeedSequence):
                    raise ValueError(f"{self.method} refuses seed {seed_seq}: it draws every"
                                     " word from the processor and takes no seed")
                seed_seq = SeedlessSeedSequence()
            elif seed_word is None:
                if seed_seq is None:
                    seed_seq = SeedSequence()
                self._seed_from(seed_seq, key, stream)
            self._key = key
            self._stream = stream
            self._allow_progression = allow_progression
            self._check_progression()
        except BaseException:
            self._generator = NULL
            qelrng_close(opened)
            raise
        NumpyBitGenerator.__init__(self, seed_seq)
        self._bind()

    cdef _seed_from(self, seed_seq, uint64_t key, uint64_t stream):
        """Reseeds with the first of the sequence's words (of the method's width) that the
        method can start from."""
        dtype = np.uint64 if qelrng_word_bits(self._generator) > 32 else np.uint32
        cdef qelrng_status status = QELRNG_ERROR_CONSTANT_SEQUENCE
        for candidate in seed_seq.generate_state(_SEED_WORDS_TRIED, dtype):
            if candidate != 0:
                status = qelrng_reseed(self._generator, int(candidate), key, stream)
                if status != QELRNG_ERROR_CONSTANT_SEQUENCE:
                    break
        check(status, self._generator, f"seeded from {seed_seq!r}")

    cdef _open_for_state(self, method, seed_seq, bint allow_progression):
        """Opens the method on a fresh seed for a state that is put in it next; a method
        that repeats one word without a key gets key 1 and stream 1 meanwhile."""
        cdef qelrng_generator* opened = NULL
        cdef qelrng_status status = qelrng_open(&opened, _method_name(method).encode(), 0, 0, 0)
        if status == QELRNG_ERROR_CONSTANT_SEQUENCE:
            status = qelrng_open(&opened, method.encode(), 0, 1, 1)
        if status != QELRNG_OK:
            raise ValueError(opening_refused(status))
        self._generator = opened
        self._key = 0
        self._stream = 0
        self._allow_progression = allow_progression
        if qelrng_word_bits(opened) == 0:
            seed_seq = SeedlessSeedSequence()
        NumpyBitGenerator.__init__(self, seed_seq if seed_seq is not None else SeedSequence())
        self._bind()

    def __dealloc__(self):
        qelrng_close(self._generator)

    cdef _require_open(self):
        if self._generator == NULL:
            raise RuntimeError("this BitGenerator was never opened: make it with"
                               " qelrng.BitGenerator(method, seed=...)")

    cdef _bind(self):
        """Points numpy's record at the words of numpy_words.h over this method. The record's
        functions and state pointer never change after this: numpy's Generator and
        RandomState keep their own copy of the record."""
        check(qelrng_bits(self._generator, QELRNG_SLOT_STANDARD, &self._words.method),
              self._generator)
        self._words.has_uint32 = 0
        self._words.uinteger = 0
        self._bitgen.state = &self._words
        self._bitgen.next_raw = &qelrng_method_next_u64
        cdef int bits = qelrng_word_bits(self._generator)
        if bits == 31:
            self._bitgen.next_uint64 = &qelrng_short_next_uint64
            self._bitgen.next_uint32 = &qelrng_short_next_uint32
            self._bitgen.next_double = &qelrng_short_next_double
        elif bits == 32:
            self._bitgen.next_uint64 = &qelrng_method_next_u64
            self._bitgen.next_uint32 = &qelrng_method_next_u32
            self._bitgen.next_double = &qelrng_narrow_next_double
        else:
            self._bitgen.next_uint64 = &qelrng_method_next_u64
            self._bitgen.next_uint32 = &qelrng_halves_next_uint32
            self._bitgen.next_double = &qelrng_wide_next_double

    cdef _refresh(self):
        """After a restore: the method's bit source again (the same state, as the generator
        object is the same) and no half word waiting."""
        check(qelrng_bits(self._generator, QELRNG_SLOT_STANDARD, &self._words.method),
              self._generator)
        self._words.has_uint32 = 0
        self._words.uinteger = 0

    cdef object _progression_step(self):
        """The step between the next two native words, drawn and then put back."""
        snapshot = self._snapshot()
        cdef uint64_t first
        cdef uint64_t second
        if qelrng_word_bits(self._generator) > 32:
            first = qelrng_next_u64(self._generator)
            second = qelrng_next_u64(self._generator)
            step = (first - second) % _WORD_LIMIT
        else:
            first = qelrng_next_u32(self._generator)
            second = qelrng_next_u32(self._generator)
            step = (first - second) % _WORD32_LIMIT
        self._restore(snapshot)
        return step

    cdef _check_progression(self):
        if self.method not in _PROGRESSIONS:
            return
        if not self._allow_progression:
            self._refuse_progression(self.method)
        step = self._progression_step()
        if step % 2 == 0:
            fixed = (step & -step).bit_length() - 1
            raise ValueError(f"{self.method} with key {self._key} and stream {self._stream}"
                             f" steps by {step:#x}: the low {fixed} bits of its words never"
                             " change, and numpy's bounded draws would wait for ever on them;"
                             " an odd stream (the step's lowest bit) changes every bit")

    cdef _refuse_progression(self, method):
        raise ValueError(f"{method}'s words are an arithmetic progression (each the one before"
                         " minus a fixed step), not random bits, so numpy's distributions over"
                         " them are not random: pass allow_progression=True to use them anyway")

    cdef bytes _snapshot(self):
        cdef uint64_t size = qelrng_snapshot_size(self._generator)
        snapshot = bytearray(size)
        cdef unsigned char* data = snapshot
        check(qelrng_save(self._generator, data, size), self._generator)
        return bytes(snapshot)

    cdef _restore(self, bytes snapshot):
        cdef const unsigned char* data = snapshot
        check(qelrng_restore(self._generator, data, len(snapshot)), self._generator,
              "state['state']['snapshot']")

    @property
    def method(self):
        """The method's record name, such as "MT64"."""
        self._require_open()
        return qelrng_method(self._generator).decode()

    @property
    def word_bits(self):
        """The width of the method's native words: 64, 32, 31 (RANUNI, whose words lie below
        2**31) or 0 (RDRAND, which draws each word from the processor)."""
        self._require_open()
        return qelrng_word_bits(self._generator)

    @property
    def seed_used(self):
        """The method's integer seed in use: the one given, or the one drawn from the seed
        sequence; BitGenerator(method, seed=seed_used, key=key, stream=stream) starts the
        same sequence again. 0 for RDRAND."""
        self._require_open()
        return qelrng_seed_used(self._generator)

    @property
    def seed_seq(self):
        """The SeedSequence the bit generator was made from (SeedSequence(seed) for an int
        seed), which spawn() spawns from."""
        return self._seed_seq

    @property
    def key(self):
        """The key given, 0 for none."""
        self._require_open()
        return self._key

    @property
    def stream(self):
        """The stream given, 0 for none."""
        self._require_open()
        return self._stream

    def spawn(self, n_children):
        """spawn(n_children)

        Bit generators of the same method, key and stream, seeded from children of
        seed_seq, as numpy's BitGenerator.spawn gives them.

        Parameters
        ----------
        n_children : int
            How many.

        Returns
        -------
        list of BitGenerator
        """
        self._require_open()
        return [BitGenerator(self.method, seed=child, key=self._key, stream=self._stream,
                             allow_progression=self._allow_progression)
                for child in self._seed_seq.spawn(n_children)]

    def reseed(self, seed=None, key=0, stream=0):
        """reseed(seed=None, key=0, stream=0)

        Starts the method again; the same arguments give the same sequence. The seed is
        taken as BitGenerator takes it, and seed_seq follows it. A refused seed, key or
        stream leaves the bit generator as it was.
        """
        self._require_open()
        replacement = BitGenerator(self.method, seed=seed, key=key, stream=stream,
                                   allow_progression=self._allow_progression)
        self._restore((<BitGenerator>replacement)._snapshot())
        self._refresh()
        self._seed_seq = replacement._seed_seq
        self._key = replacement._key
        self._stream = replacement._stream

    cdef _fill(self, qelrng_slot slot, size, dtype, threads=1, out=None):
        self._require_open()
        if out is None:
            out = np.empty(size if size is not None else 1, dtype=dtype)
        elif not isinstance(out, np.ndarray) or out.dtype != dtype or \
                not out.flags.c_contiguous or not out.flags.writeable:
            raise ValueError(f"out must be a writeable C-contiguous {np.dtype(dtype)} array,"
                             f" not {type(out).__name__} {getattr(out, 'dtype', '')}")
        elif size is not None and np.prod(size) != out.size:
            raise ValueError(f"size {size} does not match out's {out.size} values")
        cdef cnp.ndarray array = out
        cdef uint64_t count = array.size
        cdef uint64_t room = array.nbytes
        cdef void* data = cnp.PyArray_DATA(array)
        cdef uint32_t thread_count = <uint32_t>word(threads, "threads", _THREAD_LIMIT)
        cdef qelrng_status status
        with self.lock:
            with nogil:
                status = qelrng_fill_parallel(self._generator, slot, data, room, count,
                                              thread_count)
        check(status, self._generator)
        return out

    def random_raw(self, size=None, output=True, threads=1, out=None):
        """random_raw(size=None, output=True, threads=1, out=None)

        The method's next_u64 words, as ``qelrng draw --slot next_u64`` prints them.

        Parameters
        ----------
        size : int or tuple of int, optional
            The shape of the array; None for one word as an int.
        output : bool, optional
            False draws the words and returns None.
        threads : int, optional
            Fill on up to this many threads (0: one a processor, up to 2**32 - 1); the
            words are the same whatever the number.
        out : numpy.ndarray, optional
            A writeable C-contiguous uint64 array to fill instead of a new one.

        Returns
        -------
        int or numpy.ndarray of uint64 or None
        """
        self._require_open()
        if size is None and out is None:
            with self.lock:
                value = self._bitgen.next_raw(self._bitgen.state)
            return value if output else None
        words = self._fill(QELRNG_SLOT_NEXT_U64, size, np.uint64, threads, out)
        return words if output else None

    def uniform(self, size=None, slot="standard", threads=1, out=None):
        """uniform(size=None, slot="standard", threads=1, out=None)

        Doubles of one of the method's uniform slots, as ``qelrng draw --slot`` prints them.

        Parameters
        ----------
        size : int or tuple of int, optional
            The shape of the array; None for one value as a float.
        slot : str, optional
            "standard" (the generator's own uniform) or a uniform slot of the method record,
            such as "uniform53_open_odd"; qelrng.slots() lists them.
        threads : int, optional
            Fill on up to this many threads (0: one a processor); the values are the same
            whatever the number.
        out : numpy.ndarray, optional
            A writeable C-contiguous float64 array to fill instead of a new one.

        Returns
        -------
        float or numpy.ndarray of float64

        Raises
        ------
        ValueError
            A slot that gives words, or one the method leaves empty, naming both.
        """
        cdef qelrng_slot chosen = slot_named(slot)
        if chosen == QELRNG_SLOT_NEXT_U32 or chosen == QELRNG_SLOT_NEXT_U64:
            raise ValueError(f"slot {slot} gives words, not doubles: use random_raw")
        if size is None and out is None:
            return float(self._fill(chosen, None, np.float64)[0])
        return self._fill(chosen, size, np.float64, threads, out)

    def advance(self, delta):
        """advance(delta)

        Moves forward by `delta` native words (0 to 2**128 - 1), as that many draws would,
        and drops a waiting half word. MH3, XOR128 and RDRAND cannot advance (ValueError).

        Returns
        -------
        BitGenerator
            self
        """
        self._require_open()
        if isinstance(delta, bool) or not isinstance(delta, (int, np.integer)):
            raise TypeError(f"delta must be a whole number from 0 to 2**128 - 1, not {delta!r}")
        if not 0 <= int(delta) < _WORD_LIMIT * _WORD_LIMIT:
            raise ValueError(f"delta {delta} is out of range: it must be from 0 to 2**128 - 1")
        cdef uint64_t low = int(delta) % _WORD_LIMIT
        cdef uint64_t high = int(delta) // _WORD_LIMIT
        with self.lock:
            check(qelrng_advance(self._generator, low, high), self._generator,
                  f"advance({delta})")
            self._words.has_uint32 = 0
        return self

    def substream(self, index):
        """substream(index)

        Starts again from the seed, key and stream on substream `index` of them (substreams
        do not overlap; 0 is the seeded sequence).

        Returns
        -------
        BitGenerator
            self
        """
        self._require_open()
        cdef uint64_t chosen = word(index, "substream index")
        with self.lock:
            check(qelrng_substream(self._generator, chosen), self._generator,
                  f"substream({index})")
            self._words.has_uint32 = 0
        return self

    def seek(self, position):
        """seek(position)

        Puts the bit generator at an absolute position of its sequence, in native words,
        as the C API's qelrng_seek does: the Threefry methods count from counter 0 (their
        seeded sequence starts at position 2 for FRY2X64 and FRY2X32, at 4 for FRY4X64);
        every other method counts from its seeded start, so position p is where p draws
        after seeding leave it. A waiting half word is dropped. MH3, XOR128 and RDRAND
        cannot seek (ValueError).

        Returns
        -------
        BitGenerator
            self
        """
        self._require_open()
        cdef uint64_t chosen = word(position, "position")
        with self.lock:
            check(qelrng_seek(self._generator, chosen), self._generator, f"seek({position})")
            self._words.has_uint32 = 0
        return self

    def jumped(self, jumps=1):
        """jumped(jumps=1)

        A new bit generator where this one would be after `jumps` substreams' lengths of
        draws, with the same key; this one is left as it is.

        Returns
        -------
        BitGenerator
        """
        self._require_open()
        cdef uint64_t count = word(jumps, "jumps")
        copy = _rebuild(self._identity())
        copy.state = self.state
        check(qelrng_jump((<BitGenerator>copy)._generator, count),
              (<BitGenerator>copy)._generator, f"jumped({jumps})")
        (<BitGenerator>copy)._words.has_uint32 = 0
        return copy

    cdef tuple _identity(self):
        return (self.method, self._seed_seq, self._allow_progression)

    @property
    def state(self):
        """The state as a dict in numpy's shape:
        ``{"bit_generator": "qelrng.BitGenerator", "state": {"method": ..., "snapshot":
        bytes}, "has_uint32": 0 or 1, "uinteger": int}``. The snapshot bytes are the
        portable form every door reads; has_uint32 and uinteger are numpy's waiting half
        word. Setting it continues the sequence where the state was taken; a dict of the
        wrong shape, types or sizes, or of another method, is refused (TypeError or
        ValueError) and the bit generator stays as it was."""
        self._require_open()
        return {"bit_generator": _STATE_NAME,
                "state": {"method": self.method, "snapshot": self._snapshot()},
                "has_uint32": self._words.has_uint32, "uinteger": self._words.uinteger}

    @state.setter
    def state(self, value):
        self._require_open()
        if not isinstance(value, dict):
            raise TypeError(f"state must be a dict, not {type(value).__name__}")
        missing = _STATE_KEYS - value.keys()
        unknown = value.keys() - _STATE_KEYS - _RANDOMSTATE_KEYS
        if missing or unknown:
            raise ValueError(f"state lacks {sorted(missing)} or has unknown {sorted(unknown)}")
        if value["bit_generator"] != _STATE_NAME:
            raise ValueError(f"state['bit_generator'] is {value['bit_generator']!r}, not"
                             f" {_STATE_NAME!r}")
        inner = value["state"]
        if not isinstance(inner, dict) or inner.keys() != {"method", "snapshot"}:
            raise ValueError("state['state'] must be a dict of 'method' and 'snapshot'")
        if inner["method"] != self.method:
            raise ValueError(f"the state is of {inner['method']!r}, not of {self.method}")
        snapshot = inner["snapshot"]
        if not isinstance(snapshot, (bytes, bytearray)):
            raise TypeError(f"state['state']['snapshot'] must be bytes, not"
                            f" {type(snapshot).__name__}")
        has_uint32 = value["has_uint32"]
        uinteger = value["uinteger"]
        for name, given in (("has_uint32", has_uint32), ("uinteger", uinteger)):
            if isinstance(given, bool) or not isinstance(given, (int, np.integer)):
                raise TypeError(f"state[{name!r}] must be an int, not {given!r}")
        if has_uint32 not in (0, 1):
            raise ValueError(f"state['has_uint32'] is {has_uint32}, not 0 or 1")
        if has_uint32 and qelrng_word_bits(self._generator) <= 32:
            raise ValueError(f"state['has_uint32'] is 1, but {self.method} draws 32-bit words"
                             " whole and never keeps a half word")
        if not 0 <= uinteger < _WORD32_LIMIT:
            raise ValueError(f"state['uinteger'] {uinteger} is not a 32-bit word")
        before = self._snapshot()
        self._restore(bytes(snapshot))
        try:
            self._check_progression()
        except ValueError:
            self._restore(before)
            raise
        self._refresh()
        self._words.has_uint32 = has_uint32
        self._words.uinteger = uinteger
        self._key = int.from_bytes(snapshot[_SNAPSHOT_KEY:_SNAPSHOT_KEY + 8], "little")
        self._stream = int.from_bytes(snapshot[_SNAPSHOT_STREAM:_SNAPSHOT_STREAM + 8], "little")

    def __reduce__(self):
        return (_rebuild, (self._identity(),), self.state)


include "variate_fills.pxi"
