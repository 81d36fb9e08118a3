# Cross-building for 64-bit Windows with MinGW-w64 (posix threads) against
# the Qt, SDL2, mpg123 and SQLite that scripts/setup-windows built into its
# cache. FUKISOKU_WINDOWS_PREFIX (a CMake or environment variable) points
# elsewhere; the default is the cache of the versions in windows-deps.env.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingwTriple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingwTriple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingwTriple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingwTriple}-windres)

if(NOT FUKISOKU_WINDOWS_PREFIX)
    if(DEFINED ENV{FUKISOKU_WINDOWS_PREFIX})
        set(FUKISOKU_WINDOWS_PREFIX "$ENV{FUKISOKU_WINDOWS_PREFIX}")
    else()
        file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/windows-deps.env" windowsKey REGEX "^key=")
        string(REPLACE "key=" "" windowsKey "${windowsKey}")
        set(FUKISOKU_WINDOWS_PREFIX "/var/cache/fukisoku-windows/${windowsKey}")
    endif()
endif()
# try_compile projects see the toolchain file again, but not the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FUKISOKU_WINDOWS_PREFIX)
set(FUKISOKU_WINDOWS_PREFIX "${FUKISOKU_WINDOWS_PREFIX}" CACHE PATH
    "Where scripts/setup-windows installed Qt, SDL2, mpg123 and SQLite for Windows")

# Libraries, headers and packages come from MinGW's root and the cache only;
# programs (moc, rcc, pkg-config, wine) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingwTriple} "${FUKISOKU_WINDOWS_PREFIX}")
set(CMAKE_PREFIX_PATH "${FUKISOKU_WINDOWS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${FUKISOKU_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Qt's cross build runs the host's tools of the same version.
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
