option(VENNPORT_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(VENNPORT_FUZZ "Build the libFuzzer targets of tests/fuzz; needs VENNPORT_SANITIZE" OFF)

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "Vennport's routines need clang 19: configure with one of the presets.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Paths are hashed relative to the checkout, so that a second work tree builds from the cache.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

# No fast-math and no contraction: the logic relies on infinity and NaN, and runs must repeat.
add_compile_options(
  -Wall -Wextra -Werror -Wsuggest-override -Woverloaded-virtual -Wno-invalid-offsetof
  -Wno-missing-field-initializers -ffp-contract=off -fno-semantic-interposition)
# The standard library of Debian 12 trips this warning itself, inside std::stable_sort.
add_compile_options(-Wno-deprecated-declarations)
add_compile_definitions(_GLIBCXX_ASSERTIONS)
# Each segment on pages of its own: otherwise this mold can start the read-only-after-relocation
# range on an unmapped page before a thread-local block, and the loader refuses the program.
add_link_options(-fuse-ld=mold LINKER:-z,separate-loadable-segments)

if(VENNPORT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr,function
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VENNPORT_FUZZ)
  if(NOT VENNPORT_SANITIZE)
    message(FATAL_ERROR "VENNPORT_FUZZ needs the sanitizers: see tests/fuzz/README.md.")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
