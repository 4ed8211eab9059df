# The instrumented fuzzing build (QUILLON_FUZZ=ON): the readers in
# quillon_core carry libFuzzer's coverage and the address and
# undefined-behaviour sanitizers, so that the fuzzer sees inside them and
# their memory errors stop it. Only quillon_core and the fuzz targets are
# built; scripts/fuzz configures and runs it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUILLON_FUZZ needs clang (configure with CXX=clang++)")
endif()
set(QUILLON_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
target_compile_options(quillon_core PRIVATE ${QUILLON_FUZZ_FLAGS})
add_subdirectory(${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_BINARY_DIR}/fuzz)
