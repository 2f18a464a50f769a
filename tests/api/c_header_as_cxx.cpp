// The C header and the C99 program, compiled as C++11: the header is C and C++ at once.
#include "c99_program.c"
