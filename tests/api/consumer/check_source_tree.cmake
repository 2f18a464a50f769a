# Builds the program project with qelrng's source tree inside it, by add_subdirectory or
# FetchContent, and runs it against the shared and the static library; checks that qelrng
# as a part of another project builds none of its tests, benchmarks or Python package.
# Run with cmake -P; fails on the first step that fails.
#   QELRNG_FROM (subdirectory or fetchcontent), QELRNG_SOURCE (the source tree),
#   SOURCE_DIR (this folder), WORK_DIR (emptied first)
#   GENERATOR, CXX_COMPILER, CXX_FLAGS, LINKER_FLAGS, BUILD_TYPE
file(REMOVE_RECURSE "${WORK_DIR}")
set(build "${WORK_DIR}/build")

include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/QelrngRunStep.cmake)

run_step("configure" ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
         "-DQELRNG_FROM=${QELRNG_FROM}" "-DQELRNG_SOURCE=${QELRNG_SOURCE}"
         "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
         "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
file(STRINGS "${build}/CMakeCache.txt" switched_on REGEX "^QELRNG_BUILD_[A-Z]+:BOOL=ON$")
if(switched_on)
    message(FATAL_ERROR "qelrng inside another project builds more than its libraries: ${switched_on}")
endif()
run_step("build" ${CMAKE_COMMAND} --build "${build}" --target program program_static --parallel 4)
run_step("run against the shared library" "${build}/program")
run_step("run against the static library" "${build}/program_static")
