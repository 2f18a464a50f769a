#include "module/pattern_table.h"

uint32_t RXFREE(RoutineCall* /*call*/) {
    return 0;
}
