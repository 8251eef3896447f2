# gtkmove.cmake: a project moved from GTK 2 to GTK 3 and back: the report's
# line on the main program, the declarations module's guard, and a probe,
# built once against GTK 2 and once against GTK 3, that runs the calls of the
# regenerated module with the GTK the project now needs.
pkg_check_modules(GTK2MOVE REQUIRED IMPORTED_TARGET gtk+-2.0)
pkg_check_modules(GTK3MOVE REQUIRED IMPORTED_TARGET gtk+-3.0)
foreach(v 2 3)
  add_executable(gtkmove_probe${v} ${CMAKE_CURRENT_SOURCE_DIR}/gtkmove_probe.c)
  target_compile_options(gtkmove_probe${v} PRIVATE -Wno-deprecated-declarations)
  target_link_libraries(gtkmove_probe${v} PRIVATE PkgConfig::GTK${v}MOVE)
endforeach()
add_executable(kestrelgen_gtkmove ${CMAKE_CURRENT_SOURCE_DIR}/gtkmove_test.cpp)
target_link_libraries(kestrelgen_gtkmove PRIVATE kestrelgen_testsupport GTest::gtest_main)
add_dependencies(kestrelgen_gtkmove Kestrelgen gtkmove_probe2 gtkmove_probe3)
target_compile_definitions(kestrelgen_gtkmove PRIVATE
  GTKMOVE_PROBE2="$<TARGET_FILE:gtkmove_probe2>"
  GTKMOVE_PROBE3="$<TARGET_FILE:gtkmove_probe3>")
gtest_discover_tests(kestrelgen_gtkmove DISCOVERY_TIMEOUT 120
  PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
