// Barrett reduction for polynomials: with mu = x^(2k) / p (k the degree of p), the quotient
// of a product A of degree below 2k - 1 is ((A / x^k) mu) / x^k exactly, so that a residue
// costs two multiplications and no loop. A p of few terms whose terms below the degree lie
// a few words below it (the Twisters': 135 and 285 terms, the second 623 and 311 bits
// below) reduces cheaper term by term, each term adding the quotient shifted.
#include "engine/gf2_polynomial.h"

#include <algorithm>
#include <tuple>

#include "engine/gf2_product.h"
#include "engine/gf2_sparse_terms.h"
#include "engine/processor_features.h"

namespace {

// The 64 bits of `words` (of `count` words) from bit `bit` on; zeros beyond the words.
uint64_t bits_from(const uint64_t* words, size_t count, size_t bit) noexcept {
    const size_t w = bit / 64;
    const unsigned shift = bit % 64;
    const uint64_t low = w < count ? words[w] : 0;
    if (shift == 0) return low;
    const uint64_t high = w + 1 < count ? words[w + 1] : 0;
    return (low >> shift) | (high << (64 - shift));
}

bool bit_of(const uint64_t* words, size_t bit) noexcept {
    return ((words[bit / 64] >> (bit % 64)) & 1) != 0;
}

// words[0, count) ^= source * x^shift, as far as the words reach.
void add_shifted(uint64_t* words, size_t count, const uint64_t* source, size_t source_words,
                 size_t shift) noexcept {
    const size_t offset = shift / 64;
    const unsigned s = shift % 64;
    for (size_t i = 0; i <= source_words && i + offset < count; ++i) {
        const uint64_t low = i < source_words ? source[i] << s : 0;
        const uint64_t carried = s != 0 && i > 0 ? source[i - 1] >> (64 - s) : 0;
        words[i + offset] ^= low | carried;
    }
}

}  // namespace

Gf2Words minimal_polynomial(std::span<const uint64_t> bits, size_t count) {
    // The sequence reversed, so that the bits a discrepancy sums up lie in ascending order.
    Gf2Wide reversed{};
    for (size_t j = 0; j < count; ++j) {
        const size_t i = count - 1 - j;
        if (((bits[i / 64] >> (i % 64)) & 1) != 0) reversed[j / 64] |= uint64_t{1} << (j % 64);
    }
    Gf2Words connection{};
    Gf2Words previous{};
    connection[0] = 1;
    previous[0] = 1;
    size_t length = 0;
    size_t last_change = 0;  // n of the last length change, plus one
    for (size_t n = 0; n < count; ++n) {
        // The discrepancy: the sum of c_i s_(n-i) for i = 0 to length.
        const size_t offset = count - 1 - n;
        uint64_t sum = 0;
        for (size_t w = 0; w <= length / 64; ++w) {
            sum ^= connection[w] & bits_from(reversed.data(), kGf2WideWords, offset + 64 * w);
        }
        if ((__builtin_popcountll(sum) & 1) == 0) continue;
        const size_t shift = n + 1 - last_change;
        if (2 * length <= n) {
            const Gf2Words kept = connection;
            add_shifted(connection.data(), kGf2Words, previous.data(), kGf2Words, shift);
            length = n + 1 - length;
            last_change = n + 1;
            previous = kept;
        } else {
            add_shifted(connection.data(), kGf2Words, previous.data(), kGf2Words, shift);
        }
    }
    // The characteristic polynomial is the connection polynomial reversed: p_j = c_(L-j).
    Gf2Words p{};
    for (size_t j = 0; j <= length; ++j) {
        if (bit_of(connection.data(), length - j)) p[j / 64] |= uint64_t{1} << (j % 64);
    }
    return p;
}

Gf2Modulus::Gf2Modulus(const Gf2Words& p) : p_(p), mu_{} {
    degree_ = 0;
    for (size_t w = kGf2Words; w-- > 0;) {
        if (p_[w] != 0) {
            degree_ = static_cast<int>(64 * w + 63 - __builtin_clzll(p_[w]));
            break;
        }
    }
    const auto k = static_cast<size_t>(degree_);
    words_ = (k + 63) / 64;
    mu_words_ = k / 64 + 1;
    // A polynomial of few terms reduces faster term by term than by Barrett's products,
    // unless the processor multiplies eight words at a time.
    size_t terms = 0;
    for (const uint64_t w : p_) terms += static_cast<size_t>(__builtin_popcountll(w));
    if (!processor_has_vpclmul512() && terms <= words_ && terms <= kMostSparseTerms) group_terms();
    // mu by long division of x^(2k) by p, one quotient bit at a time.
    Gf2Wide remainder{};
    remainder[2 * k / 64] = uint64_t{1} << (2 * k % 64);
    for (size_t j = 2 * k + 1; j-- > k;) {
        if (!bit_of(remainder.data(), j)) continue;
        mu_[(j - k) / 64] |= uint64_t{1} << ((j - k) % 64);
        add_shifted(remainder.data(), kGf2WideWords, p_.data(), mu_words_, j - k);
    }
    // The largest base with x^(2^base - 1) below the degree.
    while ((uint64_t{2} << power_base_) <= static_cast<uint64_t>(degree_)) ++power_base_;
}

void Gf2Modulus::build_power_table() const {
    const int positions = (kPowerTableBits - power_base_ + kDigitBits - 1) / kDigitBits;
    table_.assign(static_cast<size_t>(positions) * kDigitsAbove0 * words_, 0);
    // x^(2^(base + kDigitBits t)), then its multiples by 2 to the largest digit in the exponent.
    Gf2Words step = power_of_x_by_squaring(WordDistance::of(uint64_t{1} << power_base_));
    for (int t = 0; t < positions; ++t) {
        Gf2Words entry = step;
        for (uint64_t d = 1; d <= kDigitsAbove0; ++d) {
            if (d > 1) entry = multiply(entry, step);
            std::copy(entry.begin(), entry.begin() + static_cast<long>(words_),
                      table_.begin() + static_cast<long>((t * kDigitsAbove0 + (d - 1)) * words_));
        }
        step = multiply(entry, step);
    }
}

// The terms grouped for sparse_reduce, or none if one lies less than 4 words below x^k. A
// term x^e adds to word w of S the 64 bits of H from bit 64 w + k mod 64 - e on: from word
// w + offset, shifted down by `shift`. Two far terms of one shift that read one array (H,
// or a pair array) at offsets d words apart read one word of the pair array of that base and
// distance instead: up to kMostPairArrays of them, each the base and distance that pair the
// most terms left, while they pair kLeastPairs or more.
void Gf2Modulus::group_terms() noexcept {
    static_assert(std::tuple_size_v<decltype(group_ends_)> == kGf2MostTermGroups);
    static_assert(std::tuple_size_v<decltype(group_ends_)> == kGf2MostTermGroups);
    const auto k = static_cast<size_t>(degree_);
    const auto high_word = static_cast<int64_t>(k / 64);
    const auto k_bit = static_cast<int64_t>(k % 64);
    // The terms, the far ones first, each kind by shift and each shift's by offset; and for
    // each, the array it reads (0 for H, j + 1 for pair array j), and whether it is read at
    // all or taken into another's pair.
    struct Term {
        bool near;
        uint32_t shift;
        int32_t offset;
        uint32_t array;
        bool read;
    };
    std::array<Term, kMostSparseTerms> terms{};
    size_t count = 0;
    for (size_t e = 0; e < k; ++e) {
        if (!bit_of(p_.data(), e)) continue;
        const auto shift = static_cast<uint32_t>((k_bit + 64 - static_cast<int64_t>(e % 64)) % 64);
        const int64_t offset = (k_bit - static_cast<int64_t>(e) - shift) / 64;
        const int64_t gap = high_word + offset;
        if (gap < 4) return;
        terms[count++] = {gap < static_cast<int64_t>(kGf2TermBlockWords), shift,
                          static_cast<int32_t>(offset), 0, true};
    }
    std::sort(terms.begin(), terms.begin() + static_cast<ptrdiff_t>(count),
              [](const Term& x, const Term& y) {
                  return std::tie(x.near, x.shift, x.offset) < std::tie(y.near, y.shift, y.offset);
              });
    // The far terms of one shift that read one array, terms[t] and terms[u] for t below u,
    // in pairs at distance d (a visit returns whether the pair is taken).
    auto for_each_pair = [&terms, count](auto&& visit) {
        for (size_t t = 0; t < count && !terms[t].near; ++t) {
            for (size_t u = t + 1; u < count && !terms[u].near && terms[u].shift == terms[t].shift;
                 ++u) {
                if (!terms[t].read) break;
                if (!terms[u].read || terms[u].array != terms[t].array) continue;
                if (visit(terms[t], terms[u],
                          static_cast<size_t>(terms[u].offset - terms[t].offset))) {
                    break;
                }
            }
        }
    };
    for (pair_arrays_ = 0; pair_arrays_ < kMostPairArrays; ++pair_arrays_) {
        // The pairs for each array and distance.
        std::array<std::array<uint32_t, kGf2TermRegion>, kMostPairArrays> pairs{};
        for_each_pair([&pairs](Term& low, Term&, size_t d) {
            ++pairs[low.array][d];
            return false;
        });
        size_t base = 0;
        size_t best = 0;
        for (size_t j = 0; j <= pair_arrays_; ++j) {
            for (size_t d = 0; d < kGf2TermRegion; ++d) {
                if (pairs[j][d] > pairs[base][best]) {
                    base = j;
                    best = d;
                }
            }
        }
        if (pairs[base][best] < kLeastPairs) break;
        pair_bases_[pair_arrays_] = static_cast<uint32_t>(base);
        pair_distances_[pair_arrays_] = static_cast<uint32_t>(best);
        const auto array = static_cast<uint32_t>(pair_arrays_ + 1);
        for_each_pair([base, best, array](Term& low, Term& high, size_t d) {
            if (low.array != base || d != best) return false;
            low.array = array;
            high.read = false;
            return true;
        });
    }
    // The groups: each run of terms of one kind and shift.
    size_t entries = 0;
    for (size_t t = 0; t < count; ++t) {
        if (terms[t].near && (t == 0 || !terms[t - 1].near)) near_groups_ = groups_;
        if (terms[t].read) {
            term_offsets_[entries++] =
                terms[t].offset + static_cast<int32_t>(terms[t].array * kGf2TermRegion);
        }
        if (t + 1 == count || terms[t + 1].near != terms[t].near ||
            terms[t + 1].shift != terms[t].shift) {
            group_shifts_[groups_] = terms[t].shift;
            group_ends_[groups_] = static_cast<uint32_t>(entries);
            ++groups_;
        }
    }
    if (count != 0 && !terms[count - 1].near) near_groups_ = groups_;
}

// With Q the quotient and r = p - x^k, A = Q p + R gives S = A + Q r = R + Q x^k: S holds R
// below x^k and Q from x^k on. A term x^e of r adds Q shifted up by e, and lies at least 4
// words below x^k, so Q's words come from the top down, each from the words of Q above it;
// then R's words from Q's. Q is kept shifted up by k mod 64 bits (H, word k / 64 of S on),
// so that both take the same shifts and H's words are S's.
void Gf2Modulus::sparse_reduce(const uint64_t* wide, size_t wide_words,
                               Gf2Words& a) const noexcept {
    const auto k = static_cast<size_t>(degree_);
    const size_t high_word = k / 64;
    std::array<uint64_t, kGf2WideWords + kGf2TermBlockWords> padded{};
    std::copy(wide, wide + wide_words, padded.begin());
    // H from regions[kGf2Words] on and each pair array one region on, with zeros below word 0
    // and above the words the blocks make.
    const size_t high_blocks =
        (wide_words - high_word + kGf2TermBlockWords - 1) / kGf2TermBlockWords;
    std::array<uint64_t, (1 + kMostPairArrays) * kGf2TermRegion> regions;
    for (size_t r = 0; r <= pair_arrays_; ++r) {
        uint64_t* region = regions.data() + r * kGf2TermRegion;
        std::fill(region, region + kGf2Words, 0);
        std::fill(region + kGf2Words + kGf2TermBlockWords * high_blocks, region + kGf2TermRegion,
                  0);
    }
    uint64_t* h = regions.data() + kGf2Words;
    const Gf2TermGroups high_terms{
        term_offsets_.data(), group_ends_.data(),     group_shifts_.data(), near_groups_, groups_,
        pair_bases_.data(),   pair_distances_.data(), pair_arrays_};
    gf2_sparse_terms(padded.data() + high_word, h, h + high_word, high_blocks, high_terms);
    h[0] &= ~((uint64_t{1} << (k % 64)) - 1);  // R's bits of that word
    // The pair sums that take that word, or reach below word 0: those of pair array j from
    // reach[j + 1] words below it, the distances of its chain of bases, as far down as the
    // terms read.
    std::array<ptrdiff_t, kMostPairArrays + 1> reach{};
    for (size_t j = 0; j < pair_arrays_; ++j) {
        const auto d = static_cast<ptrdiff_t>(pair_distances_[j]);
        reach[j + 1] = std::min(reach[pair_bases_[j]] + d, static_cast<ptrdiff_t>(kGf2Words));
        const uint64_t* base = h + pair_bases_[j] * kGf2TermRegion;
        uint64_t* to = h + (j + 1) * kGf2TermRegion;
        for (ptrdiff_t i = -reach[j + 1]; i <= 0; ++i) to[i] = base[i] ^ base[i + d];
    }
    Gf2TermGroups residue_terms = high_terms;
    residue_terms.updates = 0;
    const size_t residue_blocks = (words_ + kGf2TermBlockWords - 1) / kGf2TermBlockWords;
    std::array<uint64_t, kGf2Words + kGf2TermBlockWords> residue;
    gf2_sparse_terms(padded.data(), residue.data(), h, residue_blocks, residue_terms);
    std::copy(residue.begin(), residue.begin() + static_cast<ptrdiff_t>(words_), a.begin());
}

void Gf2Modulus::reduce(const uint64_t* wide, size_t wide_words, Gf2Words& a) const noexcept {
    const auto k = static_cast<size_t>(degree_);
    if (groups_ != 0) {
        sparse_reduce(wide, wide_words, a);
    } else {
        barrett(wide, wide_words, a);
    }
    if (k % 64 != 0) a[words_ - 1] &= (uint64_t{1} << (k % 64)) - 1;
    for (size_t w = words_; w < kGf2Words; ++w) a[w] = 0;
}

void Gf2Modulus::barrett(const uint64_t* wide, size_t wide_words, Gf2Words& a) const noexcept {
    const auto k = static_cast<size_t>(degree_);
    const size_t n = mu_words_;  // mu's words, at least a residue's
    // The quotient: ((A / x^k) mu) / x^k.
    std::array<uint64_t, kGf2Words + 1> high{};
    for (size_t w = 0; w < words_; ++w) high[w] = bits_from(wide, wide_words, k + 64 * w);
    Gf2Wide wide_product;
    gf2_product(high.data(), mu_.data(), n, wide_product.data());
    std::array<uint64_t, kGf2Words + 1> quotient{};
    for (size_t w = 0; w < words_; ++w) {
        quotient[w] = bits_from(wide_product.data(), 2 * n, k + 64 * w);
    }
    // The residue: A - quotient * p below x^k; the bits from k on cancel.
    gf2_product(quotient.data(), p_.data(), n, wide_product.data());
    for (size_t w = 0; w < words_; ++w) a[w] = wide[w] ^ wide_product[w];
}

void Gf2Modulus::square(Gf2Words& a) const noexcept {
    Gf2Wide wide;
    gf2_square(a.data(), words_, wide.data());
    reduce(wide.data(), 2 * words_, a);
}

Gf2Words Gf2Modulus::multiply(const Gf2Words& a, const Gf2Words& b) const noexcept {
    Gf2Wide wide;
    gf2_product(a.data(), b.data(), words_, wide.data());
    Gf2Words r{};
    reduce(wide.data(), 2 * words_, r);
    return r;
}

void Gf2Modulus::times_x(Gf2Words& a) const noexcept {
    const auto k = static_cast<size_t>(degree_);
    for (size_t w = mu_words_; w-- > 1;) a[w] = (a[w] << 1) | (a[w - 1] >> 63);
    a[0] <<= 1;
    if (bit_of(a.data(), k)) {
        for (size_t w = 0; w < mu_words_; ++w) a[w] ^= p_[w];
    }
}

Gf2Words Gf2Modulus::power_of_x_by_squaring(const WordDistance& e) const noexcept {
    Gf2Words r{};
    int i = e.bit_length() - 1;
    // The leading bits as one power below the degree, then square and multiply.
    uint64_t leading = 0;
    while (i >= 0 && 2 * leading + (e.bit(i) ? 1 : 0) < static_cast<uint64_t>(degree_)) {
        leading = 2 * leading + (e.bit(i) ? 1 : 0);
        --i;
    }
    r[leading / 64] = uint64_t{1} << (leading % 64);
    for (; i >= 0; --i) {
        square(r);
        if (e.bit(i)) times_x(r);
    }
    return r;
}

Gf2Words Gf2Modulus::power_of_x(const WordDistance& e) const noexcept {
    if (e.bit_length() > kPowerTableBits) return power_of_x_by_squaring(e);
    if (!table_ready_.load(std::memory_order_acquire)) {
        // A process that asks for one power pays no table.
        if (powers_asked_.fetch_add(1, std::memory_order_relaxed) + 1 < kPowersBeforeTable) {
            return power_of_x_by_squaring(e);
        }
        std::call_once(table_once_, [this] {
            build_power_table();
            table_ready_.store(true, std::memory_order_release);
        });
    }
    // x^(e mod 2^base) is a term below the degree; each digit above it is one product, but
    // the first, of that term, is its table entry shifted.
    Gf2Words r{};
    const uint64_t leading = e.words[0] & ((uint64_t{1} << power_base_) - 1);
    r[leading / 64] = uint64_t{1} << (leading % 64);
    bool is_term = true;
    for (int t = 0; power_base_ + kDigitBits * t < kPowerTableBits; ++t) {
        const int bit = power_base_ + kDigitBits * t;
        uint64_t d = e.words[bit / 64] >> (bit % 64);
        if (bit % 64 > 64 - kDigitBits) d |= e.words[bit / 64 + 1] << (64 - bit % 64);
        d &= kDigitsAbove0;
        if (d == 0) continue;
        const uint64_t* from = table_entry(t, d);
        if (is_term) {
            Gf2Wide shifted{};
            add_shifted(shifted.data(), kGf2WideWords, from, words_, leading);
            // The entry shifted reaches leading / 64 + 1 words beyond its own at most.
            reduce(shifted.data(), std::min(2 * words_, words_ + leading / 64 + 1), r);
            is_term = false;
        } else {
            Gf2Words entry{};
            std::copy(from, from + words_, entry.begin());
            r = multiply(r, entry);
        }
    }
    return r;
}
