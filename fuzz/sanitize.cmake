# Flags of the fuzz build: every library of the tree is instrumented for libFuzzer's coverage and
# checked by AddressSanitizer and UndefinedBehaviorSanitizer; only the fuzz targets link the
# fuzzer's main. Any undefined behaviour aborts, so libFuzzer keeps the input that caused it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TINTTOWN_BUILD_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
set(TINTTOWN_FUZZ_SANITIZERS "address,undefined")
# clang 14 cannot emit the function-type check's prologue for the split parts of a coroutine
# once coverage is on ("Cannot represent a difference across sections"): that one check is off.
add_compile_options(-fsanitize=fuzzer-no-link,${TINTTOWN_FUZZ_SANITIZERS} -fno-sanitize=function
                    -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=${TINTTOWN_FUZZ_SANITIZERS})
