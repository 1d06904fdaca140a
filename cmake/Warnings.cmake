# Warning flags for the project's own targets (not for third-party code).
function(zt5_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZT5_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
