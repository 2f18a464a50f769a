# Installs the build tree into a fresh prefix, then builds a C program with the flags
# `pkg-config --cflags --libs qelrng` gives (against the shared library, and with --static
# against the static libraries alone) and a CMake project with find_package(qelrng), runs
# them, and runs the installed tool from the prefix's bin folder on the PATH. Run with
# cmake -P; fails on the first step that fails.
#   BUILD_DIR, SOURCE_DIR (this folder), C_PROGRAM (a C source), WORK_DIR (emptied first)
#   GENERATOR, C_COMPILER, CXX_COMPILER, C_FLAGS, CXX_FLAGS, LINKER_FLAGS, BUILD_TYPE
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/QelrngRunStep.cmake)

run_step("install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
file(GLOB_RECURSE pc_file "${prefix}/*/qelrng.pc")
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
get_filename_component(lib_dir "${pc_dir}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS} ${LINKER_FLAGS}")
set(c_build ${C_COMPILER} -std=c99 -Wall -Wextra -pedantic -Werror ${c_flags} "${C_PROGRAM}")

run_step("pkg-config" pkg-config --cflags --libs qelrng)
separate_arguments(pc_flags UNIX_COMMAND "${step_output}")
run_step("build the C program" ${c_build} ${pc_flags} -o "${WORK_DIR}/c_program")
set(ENV{LD_LIBRARY_PATH} "${lib_dir}")
run_step("run the C program" "${WORK_DIR}/c_program")
unset(ENV{LD_LIBRARY_PATH})

# The libraries pkg-config names are taken as archives (-Bstatic), the system's as usual.
run_step("pkg-config --static" pkg-config --static --cflags --libs qelrng)
separate_arguments(pc_static_flags UNIX_COMMAND "${step_output}")
run_step("build the static C program" ${c_build} -Wl,-Bstatic ${pc_static_flags} -Wl,-Bdynamic
         -o "${WORK_DIR}/c_program_static")
run_step("run the static C program" "${WORK_DIR}/c_program_static")

run_step("configure" ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/build"
         -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${prefix}"
         "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
         "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
run_step("build" ${CMAKE_COMMAND} --build "${WORK_DIR}/build")
run_step("run against the shared library" "${WORK_DIR}/build/program")
run_step("run against the static library" "${WORK_DIR}/build/program_static")

set(ENV{PATH} "${prefix}/bin:$ENV{PATH}")
run_step("run the installed tool from the PATH" qelrng draw --method MT64 --seed 5489
         --slot next_u64 --count 1)
if(NOT step_output STREQUAL "14514284786278117030\n")
    message(FATAL_ERROR "the installed tool drew ${step_output}")
endif()
