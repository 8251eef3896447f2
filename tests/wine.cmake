# The tests of the Windows build under Wine (tests/wine/): the zip of
# tools/windows.sh unpacked and a fresh Wine prefix made once per test run by
# the fixture "wine", used by every test of kestrelgen_wine. Not in the
# sanitized build (the Windows program is the same there).
target_compile_definitions(kestrelgen_testsupport PUBLIC
  KESTRELGEN_BINARY_DIR="${CMAKE_BINARY_DIR}")
if(NOT KESTRELGEN_SANITIZE)
  set(WINDOWS_ZIP ${CMAKE_SOURCE_DIR}/build/windows/Kestrelgen-win64.zip)
  add_test(NAME wine_prefix_setup
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/prefix.sh setup ${WINDOWS_ZIP} ${CMAKE_BINARY_DIR})
  add_test(NAME wine_prefix_cleanup
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/prefix.sh cleanup ${WINDOWS_ZIP} ${CMAKE_BINARY_DIR})
  set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine)

  file(GLOB WINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/wine/*.cpp)
  add_executable(kestrelgen_wine ${WINE_SOURCES})
  target_link_libraries(kestrelgen_wine PRIVATE kestrelgen_testsupport GTest::gtest_main)
  add_dependencies(kestrelgen_wine Kestrelgen)
  # A stand-in for xgettext.exe (Debian has none), built with the cross
  # compiler where it is installed.
  find_program(MINGW_CC x86_64-w64-mingw32-gcc-posix)
  if(MINGW_CC)
    set(FAKE_XGETTEXT ${CMAKE_BINARY_DIR}/wine-tools/xgettext.exe)
    add_custom_command(OUTPUT ${FAKE_XGETTEXT}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/wine-tools
      COMMAND ${MINGW_CC} -O2 -Wall -o ${FAKE_XGETTEXT} ${CMAKE_CURRENT_SOURCE_DIR}/wine/fake_xgettext.c
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/wine/fake_xgettext.c
      COMMENT "Building the stand-in xgettext.exe")
    add_custom_target(kestrelgen_fake_xgettext DEPENDS ${FAKE_XGETTEXT})
    add_dependencies(kestrelgen_wine kestrelgen_fake_xgettext)
    target_compile_definitions(kestrelgen_wine PRIVATE
      KESTRELGEN_FAKE_XGETTEXT="${FAKE_XGETTEXT}")
  endif()
  gtest_discover_tests(kestrelgen_wine DISCOVERY_TIMEOUT 120
    PROPERTIES FIXTURES_REQUIRED wine SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endif()
