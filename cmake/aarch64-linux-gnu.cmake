# Cross-builds hotelsim for 64-bit ARM Linux with Debian's cross compiler, and
# runs the programs it builds under qemu-user. The arm64 libraries (MPFR, GMP,
# GoogleTest) come from Debian's arm64 packages unpacked into
# build-aarch64/sysroot; tools/test_aarch64.sh puts them there.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

get_filename_component(HOTELSIM_AARCH64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-aarch64/sysroot" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH "${HOTELSIM_AARCH64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The sysroot's headers are outside code, as the host's in /usr/include are:
# system headers, whose own warnings (mpfr.h's C casts) are not the build's.
# gmp.h lives in the architecture's own include folder. Unlike the flags, this
# is read again at every configure, so a tree set up before takes it too.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
  ${HOTELSIM_AARCH64_SYSROOT}/usr/include/aarch64-linux-gnu ${HOTELSIM_AARCH64_SYSROOT}/usr/include)
# libmpfr.so needs libgmp.so found at link time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${HOTELSIM_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu
  -E "LD_LIBRARY_PATH=${HOTELSIM_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu")
