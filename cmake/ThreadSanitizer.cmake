# ZT5_TSAN: a ThreadSanitizer build, for checking the threaded code (MIDI worker, transfers,
# event loop, dialogs) for races. It cannot be combined with ZT5_SANITIZE (address and thread
# sanitizers exclude each other). `make test TSAN=1` builds it in build-tsan/ and runs the tests
# with the suppressions of tests/tsan.supp, which name only reports inside the uninstrumented
# toolkit libraries.
option(ZT5_TSAN "Build with the thread sanitizer" OFF)

if(ZT5_TSAN)
  if(ZT5_SANITIZE)
    message(FATAL_ERROR "ZT5_TSAN and ZT5_SANITIZE cannot be used together")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
