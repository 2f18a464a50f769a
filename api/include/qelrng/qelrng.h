/* qelrng for programs: open a generator of any of the nineteen methods by name, draw from
 * every slot, fill buffers in one call, save and restore its state, close it.
 *
 * Compiles as C99 and as C++. Every function that can fail returns a status, 0 for
 * success; qelrng_status_text gives its message. A refused call writes nothing and draws
 * nothing. A generator is used by one thread at a time; different generators may be
 * opened, used and closed in many threads at once.
 *
 *     qelrng_generator* g;
 *     if (qelrng_open(&g, "MT64", 1, 0, 0) == QELRNG_OK) {
 *         double u = qelrng_uniform(g);
 *         qelrng_close(g);
 *     }
 */
#ifndef QELRNG_QELRNG_H
#define QELRNG_QELRNG_H

#include <stddef.h>
#include <stdint.h>

/* A caller built by a compiler that knows noplt calls the library's functions through their
 * address in the global offset table, one jump fewer than through the procedure linkage
 * table: a draw of one value costs little more than the call. */
#if defined(__GNUC__) && defined(__has_attribute)
#if __has_attribute(noplt)
#define QELRNG_API __attribute__((visibility("default"), noplt))
#endif
#endif
#if !defined(QELRNG_API) && defined(__GNUC__)
#define QELRNG_API __attribute__((visibility("default")))
#elif !defined(QELRNG_API)
#define QELRNG_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct qelrng_generator qelrng_generator;
typedef uint32_t qelrng_status;

/* Statuses. */
#define QELRNG_OK 0u
#define QELRNG_ERROR_NO_GENERATOR 0x803FC002u   /* a null generator */
#define QELRNG_ERROR_UNKNOWN_METHOD 0x8C7FE80Bu /* the name is no method's or alias's */
#define QELRNG_ERROR_NO_HARDWARE 0x8C7FE80Cu    /* RDRAND on a processor without it */
#define QELRNG_ERROR_SEED_NOT_TAKEN 0x8C7FE80Du /* a seed for a method that takes none */
#define QELRNG_ERROR_KEY_NOT_TAKEN 0x8C7FE80Fu  /* a key for a method that takes none */
#define QELRNG_ERROR_KEY_RANGE 0x8C7FE810u      /* a key beyond the method's largest */
#define QELRNG_ERROR_UNKNOWN_SLOT 0x8C7FE8E0u   /* a number or name of no drawing slot */
#define QELRNG_ERROR_EMPTY_SLOT 0x8C7FE8E1u     /* a slot the method leaves empty */
#define QELRNG_ERROR_NO_ROOM 0x8C7FE8E8u        /* the buffer is too small */
#define QELRNG_ERROR_NOT_A_SNAPSHOT 0x8C7FE8E9u
#define QELRNG_ERROR_SNAPSHOT_TRUNCATED 0x8C7FE8EAu
#define QELRNG_ERROR_SNAPSHOT_VERSION 0x8C7FE8EBu /* written in another format version */
#define QELRNG_ERROR_SNAPSHOT_METHOD 0x8C7FE8ECu  /* names no method of this build */
#define QELRNG_ERROR_SNAPSHOT_SIZE 0x8C7FE8EDu
#define QELRNG_ERROR_SNAPSHOT_CHECKSUM 0x8C7FE8EEu
#define QELRNG_ERROR_SEED_RANGE 0x8C7FE900u   /* a seed beyond the method's largest */
#define QELRNG_ERROR_STREAM_RANGE 0x8C7FE901u /* a stream the method cannot take */
#define QELRNG_ERROR_OTHER_METHOD 0x8C7FE902u /* a snapshot of another method */
#define QELRNG_ERROR_OUT_OF_MEMORY 0x8C7FE903u
#define QELRNG_ERROR_NULL_ARGUMENT 0x8C7FE904u     /* a null name, buffer or result pointer */
#define QELRNG_ERROR_CONSTANT_SEQUENCE 0x8C7FE905u /* the method would repeat one word */
#define QELRNG_ERROR_CANNOT_ADVANCE 0x8C7FE8F0u    /* MH3, XOR128 and RDRAND cannot advance */
#define QELRNG_ERROR_BEYOND_PERIOD 0x8C7FE8F1u     /* it would overlap another stream */
#define QELRNG_ERROR_BAD_PARAMETER 0x8C7FE8F4u     /* a variate's parameter outside its domain */
#define QELRNG_ERROR_SIZE_OVERFLOW 0x8C7FE8F5u     /* more bytes than memory can hold */
#define QELRNG_ERROR_POSITION_RANGE 0x8C7FE920u    /* beyond the positions the method seeks */

/* The slots a generator draws from: `standard` is the generator's own uniform function,
 * the others are named as in the method record. QELRNG_SLOT_NEXT_U32 gives uint32_t
 * values, QELRNG_SLOT_NEXT_U64 uint64_t values, every other slot doubles. */
#ifdef __cplusplus
/* C++ holds any int in the type, as C does, so that the calls refuse a value no slot has. */
#define QELRNG_SLOT_BASE : int
#else
#define QELRNG_SLOT_BASE
#endif
typedef enum qelrng_slot QELRNG_SLOT_BASE {
    QELRNG_SLOT_STANDARD = 0,
    QELRNG_SLOT_NEXT_U32 = 15,
    QELRNG_SLOT_NEXT_U64 = 16,
    QELRNG_SLOT_UNIFORM_DEFAULT = 17,
    QELRNG_SLOT_UNIFORM_NATIVE = 18,
    QELRNG_SLOT_UNIFORM_CLOSED_DEFAULT = 19,
    QELRNG_SLOT_UNIFORM32_OPEN_REJECT = 20,
    QELRNG_SLOT_UNIFORM32_OPEN_MID = 21,
    QELRNG_SLOT_UNIFORM32_OPEN_CLOSED = 22,
    QELRNG_SLOT_UNIFORM32_CLOSED_OPEN = 23,
    QELRNG_SLOT_UNIFORM32_CLOSED_EVEN = 24,
    QELRNG_SLOT_UNIFORM53_OPEN_REJECT = 25,
    QELRNG_SLOT_UNIFORM53_OPEN_ODD = 26,
    QELRNG_SLOT_UNIFORM53_OPEN_CLOSED = 27,
    QELRNG_SLOT_UNIFORM53_CLOSED_OPEN = 28,
    QELRNG_SLOT_UNIFORM53_CLOSED_EVEN = 29,
    QELRNG_SLOT_UNIFORM64_OPEN_REJECT = 30,
    QELRNG_SLOT_UNIFORM64_OPEN_ODD = 31,
    QELRNG_SLOT_UNIFORM64_OPEN_CLOSED = 32,
    QELRNG_SLOT_UNIFORM64_CLOSED_OPEN = 33,
    QELRNG_SLOT_UNIFORM64_CLOSED = 34,
    QELRNG_SLOT_UNIFORM_FULL = 35
} qelrng_slot;

/* Opens a generator of the method named (a method name or alias, any letter case, as
 * `qelrng methods` lists them) with a seed, a key and a stream. A seed of 0 asks for an
 * automatic one (the processor's generator, else the clock); a key or stream of 0 is none.
 * A name that is no method's is refused: there is no fallback at this door. So are a seed
 * beyond the method's largest or given to a method that takes none, a key it cannot take,
 * a stream it cannot take, and values that would leave the method repeating one word for
 * ever (SUBKEY32 and SUBKEY64 without a key; RANUNI with a seed that is a multiple of
 * 2^31 - 1, 2147483647 or 4294967294: its first step reduces the seed modulo 2^31 - 1, so
 * the seeds s and s + 2^31 - 1 give one sequence). On success *generator is the new
 * generator; otherwise it is null. */
QELRNG_API qelrng_status qelrng_open(qelrng_generator** generator, const char* method,
                                     uint64_t seed, uint64_t key, uint64_t stream);
/* Closes the generator; null is ignored. */
QELRNG_API void qelrng_close(qelrng_generator* generator);
/* Starts the generator's method again from a seed, key and stream, as qelrng_open would:
 * the same arguments give the same sequence. Refused values leave the generator as it
 * was. */
QELRNG_API qelrng_status qelrng_reseed(qelrng_generator* generator, uint64_t seed, uint64_t key,
                                       uint64_t stream);

/* The method's record name ("MT64", "MTHYBRID", ...); "" for a null generator. */
QELRNG_API const char* qelrng_method(const qelrng_generator* generator);
/* The seed in use: the one given, or the automatic one chosen for 0. */
QELRNG_API uint64_t qelrng_seed_used(const qelrng_generator* generator);
/* The width of the method's native words: 64, 32, 31 (RANUNI) or 0 (RDRAND); 0 for a null
 * generator. */
QELRNG_API int qelrng_word_bits(const qelrng_generator* generator);
/* The name of the index-th method (0 to 18), or null past the last. */
QELRNG_API const char* qelrng_method_at(size_t index);

/* One value: a 32-bit word, a 64-bit word, or the generator's standard uniform. A null
 * generator draws nothing and gives 0 (a NaN for the uniform). */
QELRNG_API uint32_t qelrng_next_u32(qelrng_generator* generator);
QELRNG_API uint64_t qelrng_next_u64(qelrng_generator* generator);
QELRNG_API double qelrng_uniform(qelrng_generator* generator);

/* Writes `count` values of the slot into `destination`, which holds `destination_bytes`
 * bytes, and leaves the generator where `count` single draws would have. Values are 4
 * bytes for QELRNG_SLOT_NEXT_U32 and 8 bytes for every other slot. */
QELRNG_API qelrng_status qelrng_fill(qelrng_generator* generator, qelrng_slot slot,
                                     void* destination, uint64_t destination_bytes, uint64_t count);
/* The slot of a name ("standard", "next_u64", "uniform53_open_odd", ...). */
QELRNG_API qelrng_status qelrng_slot_from_name(const char* name, qelrng_slot* slot);
/* The name of a slot, or null for a number that names none. */
QELRNG_API const char* qelrng_slot_name(qelrng_slot slot);

/* A generator's method as a bit source: its state and three of its slots, to be called
 * directly in the tightest loops (the generator must stay open while they are used). The
 * double slot is the one chosen, QELRNG_SLOT_STANDARD for the generator's own uniform. */
typedef struct qelrng_bit_source {
    void* state;
    uint64_t (*next_u64)(void* state);
    uint32_t (*next_u32)(void* state);
    double (*next_double)(void* state);
} qelrng_bit_source;
QELRNG_API qelrng_status qelrng_bits(qelrng_generator* generator, qelrng_slot double_slot,
                                     qelrng_bit_source* source);

/* Streams for parallel work. qelrng_advance moves the generator forward by distance_high *
 * 2^64 + distance_low native words (32-bit words for the 32-bit methods, 64-bit words for
 * the others), exactly as that many draws would. qelrng_substream starts the method again
 * from its seed, key and stream and puts it on substream `index` of them: substreams do
 * not overlap, and substream 0 is the seeded sequence. qelrng_jump moves the generator
 * forward by `jumps` substreams' lengths from where it stands. MH3, XOR128 and RDRAND
 * cannot advance (QELRNG_ERROR_CANNOT_ADVANCE). Nothing overlaps in silence: a distance not
 * below the method's period, and a substream index or jump count whose substream does not
 * fit whole in the period (PCG64I from 2^16 on, PCG32I from 2^8, RANUNI from 255, XOR64
 * from 65,535) are refused with QELRNG_ERROR_BEYOND_PERIOD; qelrng_substream_count says
 * how many fit. A refused call leaves the generator as it was. */
QELRNG_API qelrng_status qelrng_advance(qelrng_generator* generator, uint64_t distance_low,
                                        uint64_t distance_high);
QELRNG_API qelrng_status qelrng_substream(qelrng_generator* generator, uint64_t index);
QELRNG_API qelrng_status qelrng_jump(qelrng_generator* generator, uint64_t jumps);
/* The number of substreams that fit whole in the method's period, from the generator's
 * seed, key and stream (UINT64_MAX: 2^64 - 1 or more, every index fits; 0 for a method that
 * cannot advance or a null generator). */
QELRNG_API uint64_t qelrng_substream_count(const qelrng_generator* generator);
/* qelrng_fill on up to `threads` threads (0: one for each processor the process may use):
 * the same values, and the generator left in the same state, whatever the number of
 * threads. */
QELRNG_API qelrng_status qelrng_fill_parallel(qelrng_generator* generator, qelrng_slot slot,
                                              void* destination, uint64_t destination_bytes,
                                              uint64_t count, uint32_t threads);

/* Variates: fills of `count` values on up to `threads` threads (0: one for each processor
 * the process may use), the same values and the generator left in the same state whatever
 * the number of threads. Each value reads exactly one word of the method: value i of a
 * fill reads word i of the generator's next_u64 sequence (the doubles and the integers)
 * or of its next_u32 sequence (the float32 variates), so a fill of n values moves the
 * generator by n such words. RANUNI, whose draws lie below 2^31, has words assembled from
 * whole draws instead, the earlier in the higher bits: a 64-bit word is 31 + 31 + 2 bits of
 * three draws, a 32-bit word 31 bits of one draw and the top bit of the next. So a slice
 * [a, b) of a fill of n can be computed alone: qelrng_skip(a), a fill of b - a values,
 * qelrng_skip(n - b). A value that needs more
 * words (a rejection) takes them from its own extension of its word, never from the
 * generator. Bad parameters are refused before anything is drawn, and a refused call
 * writes nothing: QELRNG_ERROR_NO_GENERATOR; QELRNG_ERROR_NULL_ARGUMENT for a null buffer
 * with a count above 0; QELRNG_ERROR_BAD_PARAMETER for a NaN or infinite parameter, sd or
 * scale below 0, lo above hi, a >= b or an infinite b - a; QELRNG_ERROR_SIZE_OVERFLOW for
 * more values than memory can hold. */

/* Normal values mean + sd z of the standard normal z (a ziggurat of the 64-bit word;
 * normal(0, 1) is z itself), float32 ones of the 32-bit word; exponential values scale e of
 * the standard exponential e of the 64-bit word. sd and scale may be 0. */
QELRNG_API qelrng_status qelrng_normal(qelrng_generator* generator, double mean, double sd,
                                       double* out, size_t count, unsigned threads);
QELRNG_API qelrng_status qelrng_normal_f32(qelrng_generator* generator, float mean, float sd,
                                           float* out, size_t count, unsigned threads);
QELRNG_API qelrng_status qelrng_exponential(qelrng_generator* generator, double scale, double* out,
                                            size_t count, unsigned threads);
/* Doubles in [a, b): a + (b - a) u with u = (w >> 11) 2^-53 of the 64-bit word w, never b.
 * Floats in [a, b): a + (b - a) u in float arithmetic, u = (w >> 8) 2^-24 of the 32-bit
 * word w. */
QELRNG_API qelrng_status qelrng_uniform_range(qelrng_generator* generator, double a, double b,
                                              double* out, size_t count, unsigned threads);
QELRNG_API qelrng_status qelrng_uniform_f32(qelrng_generator* generator, float a, float b,
                                            float* out, size_t count, unsigned threads);
/* Integers in [lo, hi], exactly unbiased, any range up to the whole width (Lemire's
 * multiply-and-reject on the 64-bit word). */
QELRNG_API qelrng_status qelrng_integers_i32(qelrng_generator* generator, int32_t lo, int32_t hi,
                                             int32_t* out, size_t count, unsigned threads);
QELRNG_API qelrng_status qelrng_integers_u32(qelrng_generator* generator, uint32_t lo, uint32_t hi,
                                             uint32_t* out, size_t count, unsigned threads);
QELRNG_API qelrng_status qelrng_integers_i64(qelrng_generator* generator, int64_t lo, int64_t hi,
                                             int64_t* out, size_t count, unsigned threads);
QELRNG_API qelrng_status qelrng_integers_u64(qelrng_generator* generator, uint64_t lo, uint64_t hi,
                                             uint64_t* out, size_t count, unsigned threads);
/* Shuffles `count` items of `item_size` bytes in place, every arrangement exactly as
 * likely (Fisher-Yates from the top, its indices batched several to a word), and writes a
 * uniform permutation of 0 .. count - 1 (the shuffle of 0, 1, ..., count - 1). These are
 * not addressable: they read 64-bit variate words one after another, one for each batch of
 * indices and one more for each refused batch, on the calling thread. Fewer than two
 * items draw nothing. QELRNG_ERROR_BAD_PARAMETER for an item size of 0,
 * QELRNG_ERROR_SIZE_OVERFLOW when count * item_size overflows. */
QELRNG_API qelrng_status qelrng_shuffle(qelrng_generator* generator, void* items, size_t count,
                                        size_t item_size);
QELRNG_API qelrng_status qelrng_permutation(qelrng_generator* generator, uint64_t* out,
                                            size_t count);
/* Moves the generator past `values` values of a variate whose values read `value_bits`
 * (64 or 32) bit words each, exactly as a fill of that many would: the slice tool (on
 * RANUNI 3 or 2 draws a value).
 * QELRNG_ERROR_BAD_PARAMETER for another width, QELRNG_ERROR_CANNOT_ADVANCE for MH3,
 * XOR128 and RDRAND (which still fill, on one thread). The 32-bit Twisters (MT1998, MT32,
 * MTHYBRID) draw past a zero word (about one in 2^32); their variates read every word their
 * recurrence makes, the zero word too, so that skips and slices are exact on them as well:
 * their variate words are their draws except from a zero word on. */
QELRNG_API qelrng_status qelrng_skip(qelrng_generator* generator, uint64_t values, int value_bits);

/* Snapshots: everything the generator's sequence depends on, as bytes that a generator
 * of the same method restores to continue the same sequence. */
QELRNG_API uint64_t qelrng_snapshot_size(const qelrng_generator* generator);
/* Writes the snapshot to the start of buffer; QELRNG_ERROR_NO_ROOM when size is below
 * qelrng_snapshot_size. */
QELRNG_API qelrng_status qelrng_save(const qelrng_generator* generator, void* buffer,
                                     uint64_t size);
/* Restores from exactly `size` bytes of a snapshot. A snapshot of another method
 * (QELRNG_ERROR_OTHER_METHOD), another format version, a changed or cut one, and one from
 * which the method would repeat one word for ever (QELRNG_ERROR_CONSTANT_SEQUENCE) are
 * refused, and the generator stays as it was. */
QELRNG_API qelrng_status qelrng_restore(qelrng_generator* generator, const void* buffer,
                                        uint64_t size);

/* The message of a status, never null. */
QELRNG_API const char* qelrng_status_text(qelrng_status status);

/* The detail of the generator's last refused call: what was refused, by name and value,
 * with its limit, such as "qelrng_fill: the method MTHYBRID leaves the slot
 * uniform53_open_odd empty". For a null generator: the calling thread's last refused call
 * that had no generator to keep it (a failed qelrng_open or qelrng_open_snapshot, a call
 * given a null generator, qelrng_slot_from_name, a Threefry block call). "" when nothing
 * was refused; a call that succeeds leaves it as it was. The text stays valid until the
 * next refusal for the same generator (or thread), or until the generator is closed. Each
 * generator keeps its own, so threads with generators of their own never share one. */
QELRNG_API const char* qelrng_last_error(const qelrng_generator* generator);

/* Seeking: puts the generator at an absolute position of its sequence, counted in native
 * words. The Threefry methods count from counter 0, where their counter words say (their
 * seeded sequence starts at position 2 for FRY2X64 and FRY2X32, at 4 for FRY4X64, and the
 * stream is kept; FRY2X32 seeks positions 0 to 2^32 - 1, QELRNG_ERROR_POSITION_RANGE
 * beyond). Every other method counts from its seeded start, its substream 0: position p
 * is where p draws after seeding would leave it, whatever it drew before. MH3, XOR128
 * and RDRAND cannot seek (QELRNG_ERROR_CANNOT_ADVANCE). A refused call leaves the
 * generator as it was. */
QELRNG_API qelrng_status qelrng_seek(qelrng_generator* generator, uint64_t position);

/* Copies. qelrng_copy puts the whole of source (its position, seed, key and stream) into
 * destination, which must be of the same method (QELRNG_ERROR_OTHER_METHOD otherwise) and
 * then draws exactly what source would; it costs one copy of the state.
 * qelrng_open_snapshot opens a generator of whatever method a snapshot names, restored
 * from it (with qelrng_save, it clones a generator). qelrng_equal gives 1 when both are of
 * one method with the same seed, key, stream and position, so that they draw the same
 * words and start the same substreams, else 0 (also when either is null); RDRAND keeps
 * no state, so two RDRAND generators compare equal. */
QELRNG_API qelrng_status qelrng_copy(qelrng_generator* destination, const qelrng_generator* source);
QELRNG_API qelrng_status qelrng_open_snapshot(qelrng_generator** generator, const void* buffer,
                                              uint64_t size);
QELRNG_API int qelrng_equal(const qelrng_generator* a, const qelrng_generator* b);

/* The Threefry block functions with 20 rounds, as Random123 publishes them (threefry2x32,
 * threefry2x64, threefry4x64): a counter and a key in, a block out, word 0 first; out may
 * be the counter or the key. The Threefry methods draw these words: docs/threefry.md says
 * how a seed, key and stream become their key and counter words. A null array is refused
 * with QELRNG_ERROR_NULL_ARGUMENT. */
QELRNG_API qelrng_status qelrng_threefry2x32(const uint32_t counter[2], const uint32_t key[2],
                                             uint32_t out[2]);
QELRNG_API qelrng_status qelrng_threefry2x64(const uint64_t counter[2], const uint64_t key[2],
                                             uint64_t out[2]);
QELRNG_API qelrng_status qelrng_threefry4x64(const uint64_t counter[4], const uint64_t key[4],
                                             uint64_t out[4]);

/* Engine messages and log lines go to standard error unless a sink is given; text is
 * UTF-8, message is the message number (0 for a free-form line), severity 0 to 4 (4
 * error). A threshold from 0 to 4 is the least severity a message needs, 5 or more
 * silences all, a negative one leaves it to the environment variable QEL_RNG_MESSAGES
 * (errors only when it is not set). */
typedef void (*qelrng_log_sink)(void* context, int severity, uint32_t message, const char* text);
QELRNG_API void qelrng_set_log(qelrng_log_sink sink, void* context, int threshold);

#ifdef __cplusplus
}
#endif

#endif /* QELRNG_QELRNG_H */
