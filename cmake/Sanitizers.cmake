# Compiler flags of the sanitizer and fuzzing builds (see KD_SANITIZE and KD_FUZZ). Both want the
# whole tree built the same way, so the flags are set before any target is made.
if(KD_SANITIZE)
  # AddressSanitizer (leaks included at run time) and UndefinedBehaviorSanitizer; undefined
  # behaviour stops the program at the first finding instead of printing and going on.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KD_FUZZ wants clang (CC=clang CXX=clang++)")
  endif()
  # Coverage for libFuzzer everywhere; the fuzz targets link its driver themselves. Every other
  # program links the coverage callbacks only, and runs as it always does.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
