# install.cmake: the end-to-end tests of the installed layout. They install
# this build with `cmake --install` into a temporary prefix, move the tree and
# run the program there; gdk-pixbuf reads the icons to compare them with the
# program's built-in one.
pkg_check_modules(GDKPIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
add_executable(kestrelgen_install ${CMAKE_CURRENT_SOURCE_DIR}/install/installed_test.cpp)
target_link_libraries(kestrelgen_install PRIVATE kestrelgen_testsupport GTest::gtest_main
                      PkgConfig::GDKPIXBUF)
if(TARGET Kestrelgen_kelto)
  set(window_module ${KESTRELGEN_INSTALL_MODULEDIR}/Kestrelgen_kelto.so)
else()
  set(window_module "")
endif()
target_compile_definitions(kestrelgen_install PRIVATE
  KESTRELGEN_BINARY_DIR="${CMAKE_BINARY_DIR}"
  KESTRELGEN_CMAKE="${CMAKE_COMMAND}"
  KESTRELGEN_ICON_CPP="${KELTO_ICON_CPP}"
  KESTRELGEN_WINDOW_MODULE="${window_module}")
add_dependencies(kestrelgen_install Kestrelgen kestrelgen_data kestrelgen_locale kestrelgen_icons)
# The unit tests of the two layouts build their installed trees with the
# install folders of this build (a Debian build, for one, puts the modules
# into lib/<architecture>/kestrelgen).
target_compile_definitions(kestrelgen_unit PRIVATE
  KESTRELGEN_LAYOUT_BINDIR="${CMAKE_INSTALL_BINDIR}"
  KESTRELGEN_LAYOUT_DATADIR="${KESTRELGEN_INSTALL_DATADIR}"
  KESTRELGEN_LAYOUT_LOCALEDIR="${CMAKE_INSTALL_LOCALEDIR}"
  KESTRELGEN_LAYOUT_DOCDIR="${CMAKE_INSTALL_DOCDIR}"
  KESTRELGEN_LAYOUT_MODULEDIR="${KESTRELGEN_INSTALL_MODULEDIR}")
gtest_discover_tests(kestrelgen_install DISCOVERY_TIMEOUT 120
  PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
