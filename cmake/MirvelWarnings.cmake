# mirvel_warnings(target): the project's warning set, as errors when MIRVEL_WERROR is on.
function(mirvel_warnings target)
  target_compile_features(${target} PRIVATE cxx_std_20)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8 $<$<BOOL:${MIRVEL_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
      -Wno-sign-conversion $<$<BOOL:${MIRVEL_WERROR}>:-Werror>)
  endif()
endfunction()
