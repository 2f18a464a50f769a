// The fills of every method type (engine/method_fills.h), found by the next_u64 slot that
// the method's installer puts into its record.
#pragma once

#include "engine/method_fills.h"

// The fills of the method type whose next_u64 slot is `next_u64`, or null for a function
// that none of the installers uses.
const MethodFills* find_method_fills(RngNextU64Fn next_u64);
