# qelrng_add_test_suite(NAME SOURCES... [LIBS libs...] [TIMEOUT seconds])
# One GoogleTest executable per subsystem, registered with CTest; TIMEOUT bounds each test.
function(qelrng_add_test_suite name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES}
                   ${PROJECT_SOURCE_DIR}/tests/support/forced_instruction_set.cpp)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        QELRNG_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        QELRNG_MODULE_PATH="$<TARGET_FILE:qelrng_module>"
        QELRNG_CLI_PATH="$<TARGET_FILE:qelrng>")
    # The suites load the library and run the tool by path: build both first.
    add_dependencies(${name} qelrng_module qelrng)
    include(GoogleTest)
    set(properties)
    if(ARG_TIMEOUT)
        set(properties PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${properties})
endfunction()

# qelrng_add_instruction_set_runs(NAME FILTER pattern)
# Registers the tests of suite NAME that the GoogleTest filter selects once more for each
# vector instruction set, with QELRNG_ISA capping the paths at it: "Suite.Test.portable",
# ".avx2" and ".avx512". A run for a set the processor lacks is reported as skipped, with
# the reason in its output (tests/support/forced_instruction_set.cpp).
function(qelrng_add_instruction_set_runs name)
    cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
    include(GoogleTest)
    foreach(set portable avx2 avx512)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_FILTER}"
            TEST_SUFFIX ".${set}"
            PROPERTIES ENVIRONMENT "QELRNG_ISA=${set}"
                       SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]|asks for a path this processor")
    endforeach()
endfunction()
