# qelrng_add_test_suite(NAME SOURCES... [LIBS libs...] [TIMEOUT seconds])
# One GoogleTest executable per subsystem, registered with CTest; TIMEOUT bounds each test.
function(qelrng_add_test_suite name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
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
    set(properties)
    if(ARG_TIMEOUT)
        set(properties PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${properties})
endfunction()
