include(GoogleTest)

# kalio_add_gtest(name SOURCES ... LIBS ... [LABELS label]): one GoogleTest executable registered
# with ctest, its tests carrying the label (one: the discovered tests take a single value).
# Tests are discovered at run time so the Windows tree lists them through Wine the same way.
function(kalio_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kalio_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "KALIO_TEST_DATA=${CMAKE_SOURCE_DIR}" LABELS "${ARG_LABELS}")
endfunction()
