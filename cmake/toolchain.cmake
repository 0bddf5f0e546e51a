# Warnings as errors, strict float maths, the fast linker and the compiler cache when present.
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers -fno-fast-math
                    -ffp-contract=off
                    -Wno-restrict  # GCC 12 reports false overlaps in inlined string copies at -O2
                    -Wno-maybe-uninitialized)  # and unset members of variants moved under -O1 and up

find_program(VUSK_CCACHE ccache)
if(VUSK_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VUSK_CCACHE})
endif()
find_program(VUSK_MOLD mold)
if(VUSK_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
# Each statically linked binary carries the debug information of every layer; compressed, a checked
# build's binaries are a sixth smaller.
add_link_options($<$<CONFIG:Debug,RelWithDebInfo>:LINKER:--compress-debug-sections=zlib>)

if(VUSK_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The checks' static records are half a gigabyte of data: at a fixed address they need no
  # relocating, so each of the many processes a test run starts shares them instead of copying them.
  add_link_options(-no-pie)
elseif(VUSK_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
