include(GoogleTest)

# kalio_add_gtest(name SOURCES ... LIBS ... [PROPERTIES prop value ...]): one GoogleTest
# executable registered with ctest; PROPERTIES are set on each of its tests.
# Tests are discovered at run time so the Windows tree lists them through Wine the same way.
function(kalio_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kalio_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "KALIO_TEST_DATA=${CMAKE_SOURCE_DIR}" ${ARG_PROPERTIES})
endfunction()

# kalio_add_qtest(name LIBS ...): a QtTest executable built from name.cpp, registered with ctest.
# Qt programs in tests run without a display.
function(kalio_add_qtest name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${name}.cpp ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  kalio_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KALIO_TEST_DATA=${CMAKE_SOURCE_DIR}")
endfunction()
