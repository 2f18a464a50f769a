/* The words numpy's distributions draw, made from a method's own slots.
 *
 * numpy's record (bitgen_t) takes one state pointer and four functions. Its state pointer
 * is a qelrng_numpy_words, which holds the method's bit source and numpy's half-word
 * buffer, and its functions are one of the three sets below, chosen once by the width of
 * the method's native words:
 *
 * - 64-bit words: next_uint64 is the method's next_u64; next_uint32 gives the low half of
 *   one 64-bit word and then its high half, as numpy's own 64-bit generators do (the
 *   waiting half is has_uint32 and uinteger); next_double is (w >> 11) * 2^-53.
 * - 32-bit words: next_uint32 is the method's next_u32, next_uint64 its next_u64 (two
 *   words, the first in the high half), and next_double is built from two words as
 *   numpy's MT19937 builds it, ((a >> 5) * 2^26 + (b >> 6)) * 2^-53, so that MT32's
 *   doubles are MT19937's.
 * - 31-bit words (RANUNI, whose values lie below 2^31): every output is assembled from
 *   whole draws, the earlier draw in the higher bits: next_uint32 is 31 bits of one draw
 *   and the top bit of the next, next_uint64 31 + 31 + 2 bits of three draws, next_double
 *   31 + 22 bits of two draws times 2^-53.
 *
 * Every draw is made into its own named variable first, so the order of the draws is
 * fixed. The functions take numpy's void pointer, which is always a qelrng_numpy_words.
 */
#ifndef QELRNG_PYTHON_NUMPY_WORDS_H
#define QELRNG_PYTHON_NUMPY_WORDS_H

#include <stdint.h>

#include "qelrng/qelrng.h"

typedef struct qelrng_numpy_words {
    qelrng_bit_source method;
    int has_uint32;    /* 1 when the high half of the last 64-bit word is waiting */
    uint32_t uinteger; /* that half */
} qelrng_numpy_words;

static inline qelrng_numpy_words* qelrng_words_of(void* words) {
    return (qelrng_numpy_words*)words;
}

/* The method's own words: next_uint64 and next_raw on every method, next_uint32 on the
 * methods of 32-bit words. */
static uint64_t qelrng_method_next_u64(void* words) {
    qelrng_numpy_words* w = qelrng_words_of(words);
    return w->method.next_u64(w->method.state);
}

static uint32_t qelrng_method_next_u32(void* words) {
    qelrng_numpy_words* w = qelrng_words_of(words);
    return w->method.next_u32(w->method.state);
}

static const double qelrng_two_to_minus_53 = 1.0 / 9007199254740992.0;

/* 64-bit words. */
static uint32_t qelrng_halves_next_uint32(void* words) {
    qelrng_numpy_words* w = qelrng_words_of(words);
    if (w->has_uint32) {
        w->has_uint32 = 0;
        return w->uinteger;
    }
    const uint64_t word = qelrng_method_next_u64(words);
    w->has_uint32 = 1;
    w->uinteger = (uint32_t)(word >> 32);
    return (uint32_t)word;
}

static double qelrng_wide_next_double(void* words) {
    return (double)(qelrng_method_next_u64(words) >> 11) * qelrng_two_to_minus_53;
}

/* 32-bit words. */
static double qelrng_narrow_next_double(void* words) {
    const uint32_t a = qelrng_method_next_u32(words) >> 5;
    const uint32_t b = qelrng_method_next_u32(words) >> 6;
    return (a * 67108864.0 + b) * qelrng_two_to_minus_53;
}

/* 31-bit words. */
static uint32_t qelrng_short_next_uint32(void* words) {
    const uint32_t high = qelrng_method_next_u32(words);
    const uint32_t low = qelrng_method_next_u32(words);
    return (high << 1) | (low >> 30);
}

static uint64_t qelrng_short_next_uint64(void* words) {
    const uint64_t high = qelrng_method_next_u32(words);
    const uint64_t middle = qelrng_method_next_u32(words);
    const uint64_t low = qelrng_method_next_u32(words);
    return (high << 33) | (middle << 2) | (low >> 29);
}

static double qelrng_short_next_double(void* words) {
    const uint64_t high = qelrng_method_next_u32(words);
    const uint64_t low = qelrng_method_next_u32(words);
    return (double)((high << 22) | (low >> 9)) * qelrng_two_to_minus_53;
}

#endif /* QELRNG_PYTHON_NUMPY_WORDS_H */
