// qelrng::Generator and qelrng::Generator32: a generator of any of the nineteen methods as
// a C++ random number engine, header-only over the C API. Each owns its generator (RAII,
// copyable, movable), throws qelrng::Error naming what a call refused, and meets the
// standard's random number engine requirements as std::mt19937_64 and std::mt19937 do,
// with 64-bit and 32-bit words, so it drives every <random> distribution and std::shuffle:
//
//     qelrng::Generator g("MT64", 1);
//     std::uniform_real_distribution<double> u(0.0, 1.0);
//     double x = u(g);
//
// Words are drawn ahead into a buffer a couple of thousand at a time, so one draw costs about
// what an inline engine's does. The buffer is invisible: saving, restoring, comparing,
// printing, copying, advancing, seeking and every other draw see the generator exactly
// where the words taken so far leave it, as if each had been drawn alone. Handing the
// unread words back changes the buffer, so a generator is used by one thread at a time,
// its const members (save, ==, <<) included.
#pragma once

// Under an older standard the header stops at one line that says why, and nothing after it
// is compiled to add errors of its own.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 202002L
#error "<qelrng/qelrng.hpp> needs C++20 (-std=c++20); C and older C++ can use <qelrng/qelrng.h>"
#else

#include <qelrng/qelrng.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace qelrng {

// A refused call: its status, and what it refused by name and value (what()).
class Error : public std::runtime_error {
  public:
    Error(qelrng_status status, const std::string& detail)
        : std::runtime_error(detail.empty() ? std::string(qelrng_status_text(status)) : detail),
          status_(status) {}
    explicit Error(qelrng_status status) : Error(status, std::string()) {}
    qelrng_status status() const noexcept { return status_; }

  private:
    qelrng_status status_;
};

namespace detail {

// Throws with the detail the C API kept for the generator (the thread's, for none).
inline void check(qelrng_status status, const qelrng_generator* generator) {
    if (status != QELRNG_OK) throw Error(status, qelrng_last_error(generator));
}

inline qelrng_slot slot_named(std::string_view name) {
    qelrng_slot slot = QELRNG_SLOT_STANDARD;
    check(qelrng_slot_from_name(std::string(name).c_str(), &slot), nullptr);
    return slot;
}

// The state as text: a snapshot's bytes in hexadecimal.
inline std::string hex_of(std::span<const std::byte> bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const std::byte b : bytes) {
        text.push_back(kDigits[std::to_integer<unsigned>(b) >> 4]);
        text.push_back(kDigits[std::to_integer<unsigned>(b) & 0xF]);
    }
    return text;
}

inline int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// False for text that is not 2 * size lower-case hexadecimal digits.
inline bool bytes_of(std::string_view text, std::vector<std::byte>& bytes) {
    if (text.size() != 2 * bytes.size()) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = hex_digit(text[2 * i]);
        const int low = hex_digit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<std::byte>(high * 16 + low);
    }
    return true;
}

template <class Word, size_t N>
std::array<Word, N> threefry_block(qelrng_status (*call)(const Word*, const Word*, Word*),
                                   const std::array<Word, N>& counter,
                                   const std::array<Word, N>& key) {
    std::array<Word, N> block{};
    check(call(counter.data(), key.data(), block.data()), nullptr);
    return block;
}

}  // namespace detail

// The Threefry block functions with 20 rounds, as Random123 publishes them: the block of
// a counter under a key, the words the Threefry methods draw (docs/threefry.md). Named
// apart from Random123's own threefry2x32(c, k) macros, so both headers can be included.
inline std::array<uint32_t, 2> threefry2x32_block(const std::array<uint32_t, 2>& counter,
                                                  const std::array<uint32_t, 2>& key) {
    return detail::threefry_block(&qelrng_threefry2x32, counter, key);
}
inline std::array<uint64_t, 2> threefry2x64_block(const std::array<uint64_t, 2>& counter,
                                                  const std::array<uint64_t, 2>& key) {
    return detail::threefry_block(&qelrng_threefry2x64, counter, key);
}
inline std::array<uint64_t, 4> threefry4x64_block(const std::array<uint64_t, 4>& counter,
                                                  const std::array<uint64_t, 4>& key) {
    return detail::threefry_block(&qelrng_threefry4x64, counter, key);
}

// A generator of 64-bit (Word = uint64_t) or 32-bit (Word = uint32_t) words. A draw gives
// the method's next_u64 or next_u32 word, as qelrng_next_u64 and qelrng_next_u32 do.
template <class Word>
class BasicGenerator {
    static_assert(std::same_as<Word, uint64_t> || std::same_as<Word, uint32_t>);

    // What the standard calls a seed sequence: anything with generate(first, last) of
    // 32-bit values, except a word and this type itself.
    template <class S>
    static constexpr bool is_seed_sequence =
        !std::is_convertible_v<S, Word> && !std::same_as<std::remove_cv_t<S>, BasicGenerator> &&
        requires(S & s, uint32_t* p) {
        s.generate(p, p);
    };

  public:
    using result_type = Word;

    // The engine a default-constructed generator is: the default method with the seed of
    // the standard's Mersenne Twisters.
    static constexpr std::string_view default_method = "MTHYBRID";
    static constexpr result_type default_seed = 5489u;
    // How many words are drawn ahead at a time.
    static constexpr size_t buffered_words = 2048;

    // The standard's constructors: the default method with the default seed, with a seed
    // s, or with a seed made from a seed sequence. The default method takes 32-bit seeds,
    // and elsewhere a seed of 0 asks for an automatic one, which an engine must not: s is
    // used as it is from 1 to 2^32 - 1; a wider s is folded, its high 32 bits XORed into
    // its low 32 bits; and a seed that is or folds to 0 is the default seed. seed(...)
    // does the same to an existing generator, whatever its method was.
    BasicGenerator() : BasicGenerator(default_seed) {}
    explicit BasicGenerator(result_type seed)
        : BasicGenerator(default_method, default_method_seed(seed)) {}
    template <class Sseq>
    requires is_seed_sequence<Sseq>
    explicit BasicGenerator(Sseq& sequence) : BasicGenerator(seed_from(sequence)) {}

    // Opens the method named (a name or alias) with a seed (0: automatic), key and stream.
    explicit BasicGenerator(std::string_view method, uint64_t seed = 0, uint64_t key = 0,
                            uint64_t stream = 0)
        : words_(new Word[buffered_words]) {
        detail::check(qelrng_open(&generator_, std::string(method).c_str(), seed, key, stream),
                      nullptr);
        note_word_bits();
    }

    // A copy has the same method, seed, key, stream and position, and draws on its own.
    BasicGenerator(const BasicGenerator& other) : words_(new Word[buffered_words]) {
        const std::vector<std::byte> state = other.save();
        detail::check(qelrng_open_snapshot(&generator_, state.data(), state.size()), nullptr);
        note_word_bits();
    }
    BasicGenerator& operator=(const BasicGenerator& other) {
        if (this != &other) {
            BasicGenerator copy(other);
            swap(copy);
        }
        return *this;
    }
    // A generator moved from refuses every call (qelrng::Error, QELRNG_ERROR_NO_GENERATOR)
    // until another is assigned to it.
    BasicGenerator(BasicGenerator&& other) noexcept { swap(other); }
    BasicGenerator& operator=(BasicGenerator&& other) noexcept {
        if (this != &other) {
            BasicGenerator taken(std::move(other));
            swap(taken);
        }
        return *this;
    }
    ~BasicGenerator() {
        qelrng_close(origin_);
        qelrng_close(generator_);
    }

    static constexpr result_type min() noexcept { return 0; }
    static constexpr result_type max() noexcept { return std::numeric_limits<Word>::max(); }

    // One word, from the buffer.
    result_type operator()() {
        if (cursor_ == end_) [[unlikely]]
            refill();
        return *cursor_++;
    }

    // The word of the other width: the high half of one 64-bit word on a 64-bit method,
    // two 32-bit words (the first in the high half) on a 32-bit one, as the C API draws
    // them.
    uint64_t next_u64() {
        if constexpr (std::same_as<Word, uint64_t>) {
            return (*this)();
        } else {
            if (!narrow_method()) return unbuffered(&qelrng_next_u64);
            const uint64_t high = (*this)();
            const uint64_t low = (*this)();
            return high << 32 | low;
        }
    }
    uint32_t next_u32() {
        if constexpr (std::same_as<Word, uint32_t>) {
            return (*this)();
        } else {
            if (narrow_method()) return unbuffered(&qelrng_next_u32);
            return static_cast<uint32_t>((*this)() >> 32);
        }
    }

    // The standard's seeding: the default method, as the constructors above describe.
    void seed() { *this = BasicGenerator(); }
    void seed(result_type s) { *this = BasicGenerator(s); }
    template <class Sseq>
    requires is_seed_sequence<Sseq>
    void seed(Sseq& sequence) { *this = BasicGenerator(sequence); }

    // Moves past z words as z draws would: through the method's advance where it has one,
    // by drawing them where it has none (MH3, XOR128, RDRAND).
    void discard(unsigned long long z) {
        live();
        const auto unread = static_cast<uint64_t>(end_ - cursor_);
        if (z <= unread) {
            cursor_ += z;
            return;
        }
        const uint64_t per_word = native_words_per_word();
        const uint64_t low = static_cast<uint64_t>(z) * per_word;
        const uint64_t high = per_word == 2 ? static_cast<uint64_t>(z) >> 63 : 0;
        if (try_advance(low, high) == QELRNG_OK) return;
        for (unsigned long long i = 0; i < z; ++i) (*this)();
    }

    // The generator's standard uniform.
    double uniform() {
        hand_back();
        return qelrng_uniform(generator_);
    }
    // One value of a uniform slot named as in the method record ("uniform53_open_odd",
    // "uniform64_closed", ...); throws for a name of no such slot or one the method leaves
    // empty.
    double uniform(std::string_view slot) { return uniform(detail::slot_named(slot)); }
    double uniform(qelrng_slot slot) {
        double value = 0.0;
        check_double_slot(slot);
        fill_raw(slot, &value, sizeof value, 1);
        return value;
    }

    // Fills whole buffers in one call each.
    void fill(std::span<uint64_t> out) {
        fill_raw(QELRNG_SLOT_NEXT_U64, out.data(), out.size_bytes(), out.size());
    }
    void fill(std::span<uint32_t> out) {
        fill_raw(QELRNG_SLOT_NEXT_U32, out.data(), out.size_bytes(), out.size());
    }
    void fill(std::span<double> out, qelrng_slot slot = QELRNG_SLOT_STANDARD) {
        check_double_slot(slot);
        fill_raw(slot, out.data(), out.size_bytes(), out.size());
    }
    void fill(std::span<double> out, std::string_view slot) { fill(out, detail::slot_named(slot)); }

    // Fills on up to `threads` threads (0: one a processor), with the values and the end
    // state of one thread.
    void fill_parallel(std::span<uint64_t> out, uint32_t threads = 0) {
        fill_raw(QELRNG_SLOT_NEXT_U64, out.data(), out.size_bytes(), out.size(), threads);
    }
    void fill_parallel(std::span<double> out, qelrng_slot slot = QELRNG_SLOT_STANDARD,
                       uint32_t threads = 0) {
        check_double_slot(slot);
        fill_raw(slot, out.data(), out.size_bytes(), out.size(), threads);
    }

    // Variates, each a fill of a whole span in one call on up to `threads` threads (0: one
    // a processor), with the same values whatever the number of threads. Value i reads word
    // i of the method's next_u64 sequence (next_u32 for floats) from where the generator
    // stands, so a fill of n values moves it by n words (qelrng.h says which word gives
    // which value). Bad parameters are refused before anything is drawn.
    void normal(std::span<double> out, double mean = 0.0, double sd = 1.0, unsigned threads = 1) {
        drawn_by(&qelrng_normal, mean, sd, out.data(), out.size(), threads);
    }
    void normal(std::span<float> out, float mean = 0.0f, float sd = 1.0f, unsigned threads = 1) {
        drawn_by(&qelrng_normal_f32, mean, sd, out.data(), out.size(), threads);
    }
    void exponential(std::span<double> out, double scale = 1.0, unsigned threads = 1) {
        drawn_by(&qelrng_exponential, scale, out.data(), out.size(), threads);
    }
    // Doubles or floats in [a, b).
    void uniform(std::span<double> out, double a, double b, unsigned threads = 1) {
        drawn_by(&qelrng_uniform_range, a, b, out.data(), out.size(), threads);
    }
    void uniform(std::span<float> out, float a, float b, unsigned threads = 1) {
        drawn_by(&qelrng_uniform_f32, a, b, out.data(), out.size(), threads);
    }
    // Integers in [lo, hi], exactly unbiased.
    void integers(std::span<int32_t> out, int32_t lo, int32_t hi, unsigned threads = 1) {
        drawn_by(&qelrng_integers_i32, lo, hi, out.data(), out.size(), threads);
    }
    void integers(std::span<uint32_t> out, uint32_t lo, uint32_t hi, unsigned threads = 1) {
        drawn_by(&qelrng_integers_u32, lo, hi, out.data(), out.size(), threads);
    }
    void integers(std::span<int64_t> out, int64_t lo, int64_t hi, unsigned threads = 1) {
        drawn_by(&qelrng_integers_i64, lo, hi, out.data(), out.size(), threads);
    }
    void integers(std::span<uint64_t> out, uint64_t lo, uint64_t hi, unsigned threads = 1) {
        drawn_by(&qelrng_integers_u64, lo, hi, out.data(), out.size(), threads);
    }
    // Every arrangement of the items exactly as likely, in place; a uniform permutation of
    // 0 .. out.size() - 1. Both read words one after another on this thread.
    template <class T>
    requires std::is_trivially_copyable_v<T>
    void shuffle(std::span<T> items) {
        drawn_by(&qelrng_shuffle, static_cast<void*>(items.data()), items.size(), sizeof(T));
    }
    void permutation(std::span<uint64_t> out) {
        drawn_by(&qelrng_permutation, out.data(), out.size());
    }
    // Moves past `values` values of a variate whose values read `value_bits` (64 or 32) bit
    // words, as a fill of that many would: a slice [a, b) of a fill of n is skip(a), a fill
    // of b - a values, skip(n - b).
    void skip(uint64_t values, int value_bits = 64) { drawn_by(&qelrng_skip, values, value_bits); }

    // Streams: forward by a distance in native words (up to 2^128 - 1), onto a substream of
    // the seed, key and stream, or forward by whole substreams.
    void advance(uint64_t distance_low, uint64_t distance_high = 0) {
        check(try_advance(distance_low, distance_high));
    }
    void substream(uint64_t index) { start_afresh(qelrng_substream(live(), index)); }
    void jump(uint64_t jumps = 1) {
        hand_back();
        check(qelrng_jump(generator_, jumps));
    }
    // An absolute position in native words, as qelrng_seek counts it: from the Threefry
    // methods' counter 0, from the seeded start of every other method.
    void seek(uint64_t position) { start_afresh(qelrng_seek(live(), position)); }

    // Starts this method again from a seed, key and stream; the same arguments give the
    // same sequence.
    void reseed(uint64_t seed, uint64_t key = 0, uint64_t stream = 0) {
        start_afresh(qelrng_reseed(live(), seed, key, stream));
    }

    // The state as bytes, and back; a snapshot of another method is refused.
    std::vector<std::byte> save() const {
        hand_back();
        std::vector<std::byte> bytes(qelrng_snapshot_size(generator_));
        check(qelrng_save(generator_, bytes.data(), bytes.size()));
        return bytes;
    }
    void restore(std::span<const std::byte> bytes) {
        start_afresh(qelrng_restore(live(), bytes.data(), bytes.size()));
    }

    std::string_view method() const { return qelrng_method(live()); }
    uint64_t seed_used() const { return qelrng_seed_used(live()); }
    // The C generator, standing where this one stands until this one draws again; draws
    // through it in between move this one on.
    qelrng_generator* handle() {
        hand_back();
        return generator_;
    }

    // Equal when of one method, with the same seed, key, stream and position.
    friend bool operator==(const BasicGenerator& a, const BasicGenerator& b) {
        a.hand_back();
        b.hand_back();
        return qelrng_equal(a.generator_, b.generator_) == 1;
    }

    // The state as text: the method's name, the snapshot's size and its bytes in
    // hexadecimal. Reading it back gives a generator equal to the one written, of
    // whatever method the text names; text that is no such state sets failbit and leaves
    // the generator as it was.
    friend std::ostream& operator<<(std::ostream& os, const BasicGenerator& g) {
        const std::vector<std::byte> bytes = g.save();
        const std::ios_base::fmtflags flags = os.flags(std::ios_base::dec | std::ios_base::left);
        const char fill = os.fill(' ');
        os << g.method() << ' ' << bytes.size() << ' ' << detail::hex_of(bytes);
        os.fill(fill);
        os.flags(flags);
        return os;
    }
    friend std::istream& operator>>(std::istream& is, BasicGenerator& g) {
        std::string method, hex;
        size_t size = 0;
        const std::ios_base::fmtflags flags = is.flags(std::ios_base::dec | std::ios_base::skipws);
        is >> method >> size >> hex;
        is.flags(flags);
        if (!is) return is;
        std::vector<std::byte> bytes(hex.size() / 2);
        qelrng_generator* read = nullptr;
        if (size != bytes.size() || !detail::bytes_of(hex, bytes) ||
            qelrng_open_snapshot(&read, bytes.data(), bytes.size()) != QELRNG_OK ||
            method != qelrng_method(read)) {
            qelrng_close(read);
            is.setstate(std::ios_base::failbit);
            return is;
        }
        BasicGenerator taken(std::in_place, read);
        g.swap(taken);
        return is;
    }

  private:
    // Takes over a generator the C API opened.
    BasicGenerator(std::in_place_t, qelrng_generator* opened)
        : generator_(opened), words_(new Word[buffered_words]) {
        note_word_bits();
    }

    static uint64_t default_method_seed(uint64_t s) {
        const auto folded = static_cast<uint32_t>(s ^ (s >> 32));
        return folded != 0 ? folded : default_seed;
    }
    template <class Sseq>
    static uint64_t seed_from(Sseq& sequence) {
        std::array<uint32_t, 2> parts{};
        sequence.generate(parts.begin(), parts.end());
        return uint64_t{parts[0]} << 32 | parts[1];
    }

    void swap(BasicGenerator& other) noexcept {
        std::swap(generator_, other.generator_);
        std::swap(origin_, other.origin_);
        std::swap(words_, other.words_);
        std::swap(cursor_, other.cursor_);
        std::swap(end_, other.end_);
        std::swap(word_bits_, other.word_bits_);
    }

    qelrng_generator* live() const {
        if (generator_ == nullptr) {
            throw Error(QELRNG_ERROR_NO_GENERATOR,
                        "this qelrng generator was moved from: it draws nothing until another "
                        "is assigned to it");
        }
        return generator_;
    }
    void check(qelrng_status status) const { detail::check(status, generator_); }
    void note_word_bits() { word_bits_ = qelrng_word_bits(generator_); }
    bool narrow_method() const { return word_bits_ == 31 || word_bits_ == 32; }
    // A 64-bit word of a 32-bit method is two of its native words.
    uint64_t native_words_per_word() const {
        return std::same_as<Word, uint64_t> && narrow_method() ? 2 : 1;
    }

    static constexpr qelrng_slot kWordSlot =
        std::same_as<Word, uint64_t> ? QELRNG_SLOT_NEXT_U64 : QELRNG_SLOT_NEXT_U32;

    // The next buffer of words. `origin_` keeps the state they were drawn from, so that the
    // unread ones can be handed back. Kept out of the draw, which then inlines.
    [[gnu::noinline]] void refill() {
        live();
        if (origin_ == nullptr) {
            const std::vector<std::byte> state = save();
            check(qelrng_open_snapshot(&origin_, state.data(), state.size()));
        }
        check(qelrng_copy(origin_, generator_));
        check(qelrng_fill(generator_, kWordSlot, words_.get(), buffered_words * sizeof(Word),
                          buffered_words));
        cursor_ = words_.get();
        end_ = cursor_ + buffered_words;
    }

    // Puts the C generator where the words read so far leave this one, and empties the
    // buffer: the buffer's start again, and the words read drawn once more. Every call
    // that draws through the C API, or reads or compares the state, does this first.
    void hand_back() const {
        live();
        if (cursor_ != end_) {
            const auto read = static_cast<size_t>(cursor_ - words_.get());
            check(qelrng_copy(generator_, origin_));
            check(qelrng_fill(generator_, kWordSlot, words_.get(), read * sizeof(Word), read));
        }
        empty_buffer();
    }

    // After a call that puts the C generator somewhere new, the buffer's words are not
    // this generator's any more; a refused call changed nothing, and they still are.
    void start_afresh(qelrng_status status) {
        check(status);
        empty_buffer();
    }
    void empty_buffer() const {
        cursor_ = nullptr;
        end_ = nullptr;
    }

    // A C call that draws from where this generator stands.
    template <class... Args>
    void drawn_by(qelrng_status (*call)(qelrng_generator*, Args...), Args... args) {
        hand_back();
        check(call(generator_, args...));
    }

    template <class Value>
    Value unbuffered(Value (*draw)(qelrng_generator*)) {
        hand_back();
        return draw(generator_);
    }

    // An advance by native words: within the buffer where it lands on a word, else from
    // where the C generator stands, past the unread words.
    qelrng_status try_advance(uint64_t low, uint64_t high) {
        live();
        const uint64_t per_word = native_words_per_word();
        const uint64_t unread = static_cast<uint64_t>(end_ - cursor_) * per_word;
        if (high == 0 && low <= unread && low % per_word == 0) {
            cursor_ += low / per_word;
            return QELRNG_OK;
        }
        if (high == 0 && low < unread) {
            hand_back();
        } else {
            high -= low < unread ? 1 : 0;
            low -= unread;
        }
        const qelrng_status status = qelrng_advance(generator_, low, high);
        if (status == QELRNG_OK) empty_buffer();
        return status;
    }

    static void check_double_slot(qelrng_slot slot) {
        if (slot == QELRNG_SLOT_NEXT_U32 || slot == QELRNG_SLOT_NEXT_U64) {
            throw Error(QELRNG_ERROR_UNKNOWN_SLOT, "the slot " +
                                                       std::string(qelrng_slot_name(slot)) +
                                                       " gives words; a double slot was wanted");
        }
    }
    void fill_raw(qelrng_slot slot, void* out, size_t bytes, size_t count, uint32_t threads = 1) {
        hand_back();
        check(qelrng_fill_parallel(generator_, slot, out, bytes, count, threads));
    }

    qelrng_generator* generator_ = nullptr;  // stands past the unread words
    qelrng_generator* origin_ = nullptr;     // where the buffer's words were drawn from
    std::unique_ptr<Word[]> words_;
    mutable const Word* cursor_ = nullptr;  // the next unread word of the buffer
    mutable const Word* end_ = nullptr;     // past the last word of the buffer
    int word_bits_ = 0;                     // the method's native width
};

using Generator = BasicGenerator<uint64_t>;
using Generator32 = BasicGenerator<uint32_t>;

}  // namespace qelrng

#endif  // C++20
