# Warning flags for the project's own targets (not for third-party code). Debug builds (the
# everyday and CI builds) treat warnings as errors. Optimised builds keep the warnings but not
# as errors, and leave out the four flow warnings for which g++ 12 reports inlined standard
# library copies at -O2/-O3 that cannot overflow.
#
# clang's -Wall also warns where a class overrides one overload of a virtual function and so
# hides the others; the listener and control classes do that on purpose (g++'s -Wall does not
# warn), so clang builds leave that one warning out.
function(zt5_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
  elseif(ZT5_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
