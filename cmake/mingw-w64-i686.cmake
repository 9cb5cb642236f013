# Cross build for 32-bit Windows with Debian's MinGW-w64 (POSIX threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# Libraries for Windows (liblzo2, and the header-only CLI11 and nlohmann-json)
# are put by scripts/build-windows.sh under build-win32-deps/ of the source tree.
get_filename_component(ADEDUZE_WIN32_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build-win32-deps" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${ADEDUZE_WIN32_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${ADEDUZE_WIN32_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# A static runtime: the programs need no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-s -static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-s -static -static-libgcc -static-libstdc++")

# The sources include <lzo/lzo1x.h>; the package's own flags name include/lzo.
set(CMAKE_C_FLAGS_INIT "-isystem ${ADEDUZE_WIN32_PREFIX}/include")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${ADEDUZE_WIN32_PREFIX}/include")
