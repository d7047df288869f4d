# Compiler flags of the sanitizer and fuzzing builds (see KD_SANITIZE and KD_FUZZ).
if(KD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KD_FUZZ wants clang (CXX=clang++)")
  endif()
  # Coverage for libFuzzer everywhere; the fuzz targets link its driver themselves.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
