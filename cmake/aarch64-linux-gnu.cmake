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

# gmp.h lives in the architecture's own include folder, and libmpfr.so needs
# libgmp.so found at link time.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${HOTELSIM_AARCH64_SYSROOT}/usr/include/aarch64-linux-gnu")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${HOTELSIM_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu
  -E "LD_LIBRARY_PATH=${HOTELSIM_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu")
