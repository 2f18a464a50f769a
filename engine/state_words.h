// How a step reads and writes the state words that the next call reads again. A slot call
// loads words that the previous call stored a few nanoseconds before; the processor hands
// such a load the stored value at once only when the load is a plain load of exactly the
// stored word. Two things the compiler does on its own break that: folding the load into
// an arithmetic instruction (a multiply or add from memory), and merging the stores of two
// adjacent words into one vector store, which a later load of one word must wait for
// (about 19 cycles per word). load_word and store_word keep each access a plain one.
#pragma once

// The word as a plain load, before any arithmetic uses it.
template <class Word>
[[gnu::always_inline]] inline Word load_word(const Word& word) noexcept {
    Word value = word;
    asm("" : "+r"(value));
    return value;
}

// A store of this word alone, never merged with the stores around it.
template <class Word>
[[gnu::always_inline]] inline void store_word(Word& word, Word value) noexcept {
    asm("" : "+r"(value));
    word = value;
}
