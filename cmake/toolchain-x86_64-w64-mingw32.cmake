# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64,
# the posix-thread variant, whose libstdc++ has std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CORVANE_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CORVANE_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVANE_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${CORVANE_MINGW_HOST}-windres)

# Libraries and headers come from the mingw sysroot and from the prefixes of
# libraries built for Windows (CORVANE_WINDOWS_PREFIXES, a list, given by
# scripts/build-windows); programs (pkg-config, wx-config) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${CORVANE_MINGW_HOST} ${CORVANE_WINDOWS_PREFIXES})
set(CMAKE_PREFIX_PATH ${CORVANE_WINDOWS_PREFIXES})
# pkg-config sees only the Windows libraries, never the host's.
set(corvane_pkg_dirs /usr/${CORVANE_MINGW_HOST}/lib/pkgconfig)
foreach(prefix IN LISTS CORVANE_WINDOWS_PREFIXES)
  list(APPEND corvane_pkg_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" corvane_pkg_dirs "${corvane_pkg_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${corvane_pkg_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Nothing to ship beside the programs: the C++ and C runtimes and winpthread
# go into the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
