# The Windows build of the terminal program (included by CMakeLists.txt when
# cross-building with cmake/mingw-w64.cmake): the program folder as on Linux,
# without the window module. The POSIX calls of the shared code take UTF-8
# names through Kestrelgen_Platform_Win32.h, given to every source of the
# core.
target_compile_options(kestrelgen_core PUBLIC
  -include ${CMAKE_SOURCE_DIR}/src/Kestrelgen_Platform_Win32.h)
target_compile_definitions(kestrelgen_core PUBLIC _POSIX_THREAD_SAFE_FUNCTIONS __USE_MINGW_ANSI_STDIO=1
  WIN32_LEAN_AND_MEAN NOMINMAX)
# The C++ and C runtimes inside the program: fewer DLLs to ship.
target_link_options(kestrelgen_core PUBLIC -static-libgcc -static-libstdc++)
target_link_libraries(kestrelgen_core PUBLIC -Wl,-Bstatic -lwinpthread -Wl,-Bdynamic shell32)
