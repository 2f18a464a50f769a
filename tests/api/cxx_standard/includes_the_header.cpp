// Nothing but the C++ header, for a compiler run under an older standard.
#include <qelrng/qelrng.hpp>
