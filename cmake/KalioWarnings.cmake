# kalio_warnings(target): the project's warning set, errors when KALIO_WERROR is on (CI).
function(kalio_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KALIO_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow=local -Wnon-virtual-dtor
      $<$<BOOL:${KALIO_WERROR}>:-Werror>)
  endif()
endfunction()
