# qelrng_add_test_suite(NAME SOURCES... [LIBS libs...])
# One GoogleTest executable per subsystem, registered with CTest.
function(qelrng_add_test_suite name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        QELRNG_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        QELRNG_MODULE_PATH="$<TARGET_FILE:qelrng_module>"
        QELRNG_CLI_PATH="$<TARGET_FILE:qelrng>")
    # The suites load the library and run the tool by path: build both first.
    add_dependencies(${name} qelrng_module qelrng)
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
