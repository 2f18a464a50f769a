// A C++ program whose own target asks for C++11: the API's target carries C++20 to it, so
// qelrng.hpp compiles, and the generator draws the published first MT64 word.
#include <qelrng/qelrng.hpp>

#include <cstdio>

int main() {
    qelrng::Generator g("MT64", 5489);
    if (g() != 14514284786278117030ull) return 1;
    std::puts("C++ program: ok");
    return 0;
}
