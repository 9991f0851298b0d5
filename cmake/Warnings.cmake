# Warnings for the project's own targets; call tandril_warnings(target).
function(tandril_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(TANDRIL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
