# install.cmake: the end-to-end tests of the installed layout. They install
# this build with `cmake --install` into a temporary prefix, move the tree and
# run the program there; the built-in icon is linked in to compare the icon
# theme with it.
add_executable(kestrelgen_install ${CMAKE_CURRENT_SOURCE_DIR}/install/installed_test.cpp)
target_link_libraries(kestrelgen_install PRIVATE kestrelgen_core kestrelgen_stamp
                      kestrelgen_testsupport GTest::gtest_main)
target_compile_definitions(kestrelgen_install PRIVATE
  KESTRELGEN_BINARY_DIR="${CMAKE_BINARY_DIR}"
  KESTRELGEN_CMAKE="${CMAKE_COMMAND}")
add_dependencies(kestrelgen_install Kestrelgen kestrelgen_data kestrelgen_locale kestrelgen_icons)
gtest_discover_tests(kestrelgen_install DISCOVERY_TIMEOUT 120
  PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
