// Wide-text (UTF-16) utilities shared by the settings functions and method selection.
#pragma once

#include <cstdint>

void wide_upcase(char16_t* text, int32_t count);
bool wide_equal_nocase(const char16_t* a, int32_t length_a, const char16_t* b, int32_t length_b);
int32_t wide_trim_right(const char16_t* text, int32_t count);
// Converts count narrow bytes through the host's transcoder; returns wide characters made.
int32_t narrow_to_wide(const char* narrow, char16_t* wide, int32_t count);
// The module's own case tables (Unicode simple mappings in the listed blocks).
char16_t case_table_upper(char16_t ch);
char16_t case_table_lower(char16_t ch);
