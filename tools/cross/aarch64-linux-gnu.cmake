# Cross build for 64-bit ARM Linux (the devices' CPU) with Debian's aarch64 cross compiler; the
# programs run under user-mode emulation (qemu-aarch64). ./vz cross-test configures with it.
#
# VZ_ARM64_DEPS: a folder holding arm64 packages unpacked (dpkg -x) whose amd64 twins cannot be
# installed beside them (simdjson); the rest (GoogleTest, glibc) comes from Debian's arm64
# packages installed with multiarch, and header-only libraries from the host's /usr/include.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The programs run with the loader of Debian's arm64 libc6 (/lib/ld-linux-aarch64.so.1), not the
# cross compiler's (/usr/aarch64-linux-gnu/lib): that one finds the arm64 libc.so.6 through the
# host's ld.so.cache, a different glibc build from itself, and such a process hangs at its first
# thread (docs/android.md, "ARM64").
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;/)

set(VZ_ARM64_DEPS "" CACHE PATH "arm64 packages unpacked for the cross build")
set(CMAKE_FIND_ROOT_PATH ${VZ_ARM64_DEPS}/usr /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# After the cross compiler's own system headers: the header-only libraries (stb, nlohmann_json)
# and the arch-independent headers of the arm64 packages.
set(CMAKE_CXX_FLAGS_INIT "-idirafter ${VZ_ARM64_DEPS}/usr/include -idirafter /usr/include")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${VZ_ARM64_DEPS}/usr/lib/aarch64-linux-gnu")
