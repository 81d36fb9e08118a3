# The DLLs and Qt plugins a Windows program needs beside it,
# copied into the program folder (the build folder), so that the build runs
# as it stands under Wine or on Windows. Included by the top CMakeLists.txt
# for Windows builds only.
set(windowsBin ${FUKISOKU_WINDOWS_PREFIX}/bin)
set(windowsPlugins ${FUKISOKU_WINDOWS_PREFIX}/plugins)
set(runtimeFiles)
# Qt, the libraries of sound and records, and the MinGW runtime (posix threads).
foreach(dll Qt6Core Qt6Gui Qt6Widgets SDL2 libmpg123 libsqlite3-0
            libstdc++-6 libgcc_s_seh-1 libwinpthread-1)
    list(APPEND runtimeFiles ${windowsBin}/${dll}.dll=${dll}.dll)
endforeach()
foreach(plugin platforms/qwindows styles/qwindowsvistastyle imageformats/qjpeg)
    list(APPEND runtimeFiles ${windowsPlugins}/${plugin}.dll=${plugin}.dll)
endforeach()
set(runtimeCopies)
foreach(entry IN LISTS runtimeFiles)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 source)
    list(GET entry 1 destination)
    if(NOT EXISTS ${source})
        message(FATAL_ERROR "${source} is missing: the Windows program cannot run without it "
                            "(scripts/setup --windows)")
    endif()
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${destination}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${CMAKE_BINARY_DIR}/${destination}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND runtimeCopies ${CMAKE_BINARY_DIR}/${destination})
endforeach()
add_custom_target(windows_runtime ALL DEPENDS ${runtimeCopies})
add_dependencies(fukisoku windows_runtime)
