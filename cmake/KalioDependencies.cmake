# Third-party code the Qt-free targets use: GoogleTest (Debian's sources, built with our compiler so
# the same tests build for Windows) and nlohmann/json (header only).
find_path(KALIO_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(CMAKE_CROSSCOMPILING)
  # Putting /usr/include on a cross compiler's path would drag in the host's C library headers;
  # expose only the json headers through a folder of their own.
  set(_stage ${CMAKE_BINARY_DIR}/third_party/include)
  file(MAKE_DIRECTORY ${_stage})
  file(CREATE_LINK ${KALIO_NLOHMANN_DIR}/nlohmann ${_stage}/nlohmann SYMBOLIC)
  set(KALIO_NLOHMANN_DIR ${_stage})
endif()
add_library(kalio_json INTERFACE)
target_include_directories(kalio_json SYSTEM INTERFACE ${KALIO_NLOHMANN_DIR})

if(NOT TARGET GTest::gtest)
  if(EXISTS /usr/src/googletest/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/third_party/googletest EXCLUDE_FROM_ALL)
    # googletest defines the GTest:: aliases itself since 1.11.
  else()
    find_package(GTest REQUIRED)
  endif()
endif()
