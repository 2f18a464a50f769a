// The error of a value against a high-precision reference, in units in the last place.
#pragma once

#include <cmath>

// |value - exact| in units in the last place of the value of value's type nearest `exact`
// (long double carries 11 bits more than a double, so the figure is good to about 2^-11).
template <class Real>
long double ulp_error(Real value, long double exact) {
    const Real magnitude = std::fabs(static_cast<Real>(exact));
    const long double ulp = std::nextafter(magnitude, static_cast<Real>(INFINITY)) - magnitude;
    return std::fabs(static_cast<long double>(value) - exact) / ulp;
}
