# Compiles a file that includes <qelrng/qelrng.hpp> under an older standard and checks that
# the compiler stops with exactly one error, the header's own line that asks for C++20
# (which g++ quotes after "#error" and clang++ alone).
execute_process(
    COMMAND ${CXX_COMPILER} -std=${STANDARD} -fsyntax-only -I${INCLUDE_DIR} ${SOURCE}
    RESULT_VARIABLE result
    ERROR_VARIABLE errors
    OUTPUT_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "-std=${STANDARD}: the header compiled")
endif()
string(REGEX MATCHALL "error:" error_lines "${errors}")
list(LENGTH error_lines count)
if(NOT count EQUAL 1 OR NOT errors MATCHES "error: [^\n]*needs C\\+\\+20")
    message(FATAL_ERROR "-std=${STANDARD}: expected one error asking for C++20, got:\n${errors}")
endif()
