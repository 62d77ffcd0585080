# Qt set-up shared by the Qt libraries, programs and their tests. Included by every folder that
# builds Qt code, so each one stays self-contained (Qt's imported targets are visible only in the
# folder that looked them up, so no include guard).

find_package(Qt5 5.14 REQUIRED COMPONENTS Core Network Test)

# kalio_add_qttest(name SOURCES ... LIBS ...): one QtTest executable registered with ctest. Tests
# run without a display and reach no network beyond 127.0.0.1.
function(kalio_add_qttest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  kalio_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KALIO_TEST_DATA=${CMAKE_SOURCE_DIR};no_proxy=*;NO_PROXY=*")
endfunction()
