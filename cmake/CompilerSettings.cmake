# Warnings, sanitizers and the compiler launcher shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # ccache caches sources built with a precompiled header only when told that the header's
  # macros and time stamps may be trusted (cmake/PrecompiledHeaders.cmake).
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra)

# QB_SANITIZER=thread builds with ThreadSanitizer instead (it cannot be combined with the
# AddressSanitizer); scripts/tsan uses it in build-tsan/.
if(QB_SANITIZER STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=thread)
elseif(ENABLE_SANITIZERS OR QB_BUILD_FUZZERS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang leaves the sanitizer runtime out of shared libraries, which then cannot resolve its
    # symbols (-Wl,--no-undefined below). Every binary links the runtime's shared form instead,
    # so that a library and the program that loads it share one runtime, found beside the
    # compiler at run time.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so
                    OUTPUT_VARIABLE sanitizer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(sanitizer_runtime_dir "${sanitizer_runtime}" DIRECTORY)
    add_link_options("$<$<OR:$<LINK_LANG_AND_ID:CXX,Clang>,$<LINK_LANG_AND_ID:C,Clang>>:-shared-libsan;-Wl,-rpath,${sanitizer_runtime_dir}>")
  endif()
endif()

if(QB_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QB_BUILD_FUZZERS needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for libFuzzer in all code; the fuzz targets add libFuzzer itself (tests/fuzz).
  add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,Clang>:-fsanitize=fuzzer-no-link>)
endif()

# Shared libraries must resolve every symbol when they are built, not when a host loads them.
set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -Wl,--no-undefined")
