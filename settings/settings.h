// Typed, traced access to the host's name-value settings. Keys are wide texts with a
// length in characters; a length of 0 or less means NUL-terminated. Missing keys are
// tolerated silently; real store failures are reported to the host log; with the trace
// setting OSENV.QEL_YVNR_DEBUG present every read and write is logged as one line.
#pragma once

#include <cstdint>

inline constexpr int64_t kNoInteger = -666;  // no usable integer value

// Reads a text into buffer (capacity >= 2 characters, NUL-terminated); returns its length.
int32_t yvnrtget(const char16_t* key, int32_t key_length, char16_t* buffer, int32_t capacity);
double yvnrdget(const char16_t* key, int32_t key_length, double default_value);
int64_t yvnrlget(const char16_t* key, int32_t key_length);
uint32_t yvnrlset(const char16_t* key, int32_t key_length, int64_t value);
uint32_t yvnrtset(const char16_t* key, int32_t key_length, const char16_t* text);
// A budget that counts down by one per call; negative when used up.
int32_t yvnrlimit(const char16_t* key, int32_t key_length, int64_t initial);

// Maps a setting's text to a number through a keyword table ended by a null keyword.
struct Keyword {
    const char16_t* text;  // upper case
    int32_t number;
};
int32_t yvnrlook(const char16_t* key, int32_t key_length, int32_t default_value,
                 const Keyword* keywords);
