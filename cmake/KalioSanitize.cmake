# KALIO_SANITIZE=thread|address builds every target with that sanitizer (the tree's tests then
# report data races, or use-after-free and leaks). Use a build folder of its own: scripts/sanitize.
set(KALIO_SANITIZE "" CACHE STRING "Build with a sanitizer: thread or address (empty: none)")
set_property(CACHE KALIO_SANITIZE PROPERTY STRINGS "" thread address)
if(KALIO_SANITIZE)
  if(NOT KALIO_SANITIZE MATCHES "^(thread|address)$")
    message(FATAL_ERROR "KALIO_SANITIZE must be thread or address, not ${KALIO_SANITIZE}")
  endif()
  add_compile_options(-fsanitize=${KALIO_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KALIO_SANITIZE})
endif()
