# Toolchain: 32-bit Windows with Debian's mingw-w64. The posix thread model is the one whose
# libstdc++ has std::thread and std::mutex.
#   cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Floating point in SSE2 registers, as MSVC's x86 default (/arch:SSE2) does it. The x87 default
# keeps intermediates in 80 bits, so results would differ in the last bit from every other build.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Debian builds no Qt for this compiler: the Windows tree holds the Qt-free targets only.
set(KALIO_BUILD_QT OFF CACHE BOOL "Build the Qt programs")

# The GCC runtime stays shared (libgcc_s_dw2-1.dll, libstdc++-6.dll, libwinpthread-1.dll): with
# a static runtime a C++ exception thrown in one of our DLLs is not caught in the EXE. Wine finds
# the DLLs through WINEPATH, which the runner builds from this list.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
  OUTPUT_VARIABLE _libgcc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(_libgcc)
  get_filename_component(_gcc_dir "${_libgcc}" DIRECTORY)
else()
  set(_gcc_dir /usr/lib/gcc/${MINGW_TRIPLE}/12-posix)
endif()
set(MINGW_RUNTIME_DIRS "${_gcc_dir}:/usr/${MINGW_TRIPLE}/lib")

# Target binaries (tests, and the test listing of gtest_discover_tests) run through Wine, in a
# prefix of the build tree's own, so two trees never see each other's registry.
if(NOT DEFINED WINE_PREFIX_DIR)
  set(WINE_PREFIX_DIR "${CMAKE_BINARY_DIR}/wineprefix")
endif()
get_filename_component(_kalio_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEPREFIX=${WINE_PREFIX_DIR}
  KALIO_WINE_RUNTIME=${MINGW_RUNTIME_DIRS} ${_kalio_root}/scripts/wine-run.sh)
