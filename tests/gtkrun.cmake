# gtkrun.cmake: the start of a sketched program, run with the real GTK
# libraries on a display: a probe built once against GTK 2 and once against
# GTK 3 loads a design, shows the main window the report names, and ends
# when that window is closed; the test runs it with the GTK major version
# the report gives, over the corpus.
pkg_check_modules(GTK2RUN REQUIRED IMPORTED_TARGET gtk+-2.0)
pkg_check_modules(GTK3RUN REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(GMODULERUN REQUIRED IMPORTED_TARGET gmodule-2.0)
foreach(v 2 3)
  add_executable(gtkrun_probe${v} ${CMAKE_CURRENT_SOURCE_DIR}/gtkrun_probe.c)
  target_compile_options(gtkrun_probe${v} PRIVATE -Wno-deprecated-declarations)
  target_link_libraries(gtkrun_probe${v} PRIVATE PkgConfig::GTK${v}RUN PkgConfig::GMODULERUN)
endforeach()
# The connection of the signals through the declarations module's table,
# done as the sketched program does it, with GTK 2, GTK 3 and libglade.
foreach(v 2 3)
  add_executable(signalrun_probe${v} ${CMAKE_CURRENT_SOURCE_DIR}/signalrun_probe.c)
  target_compile_options(signalrun_probe${v} PRIVATE -Wno-deprecated-declarations)
  target_link_libraries(signalrun_probe${v} PRIVATE PkgConfig::GTK${v}RUN PkgConfig::GMODULERUN)
endforeach()
add_executable(kestrelgen_gtkrun ${CMAKE_CURRENT_SOURCE_DIR}/gtkrun_test.cpp)
target_link_libraries(kestrelgen_gtkrun PRIVATE kestrelgen_testsupport GTest::gtest_main)
add_dependencies(kestrelgen_gtkrun Kestrelgen gtkrun_probe2 gtkrun_probe3 signalrun_probe2 signalrun_probe3)
target_compile_definitions(kestrelgen_gtkrun PRIVATE
  GTKRUN_PROBE2="$<TARGET_FILE:gtkrun_probe2>"
  GTKRUN_PROBE3="$<TARGET_FILE:gtkrun_probe3>"
  SIGNALRUN_PROBE2="$<TARGET_FILE:signalrun_probe2>"
  SIGNALRUN_PROBE3="$<TARGET_FILE:signalrun_probe3>")
# The same for libglade designs, from the file and from the GUI in the code
# (libglade2-dev; without it those tests are skipped).
pkg_check_modules(LIBGLADE QUIET IMPORTED_TARGET libglade-2.0)
if(LIBGLADE_FOUND)
  add_executable(gladerun_probe ${CMAKE_CURRENT_SOURCE_DIR}/gladerun_probe.c)
  target_compile_options(gladerun_probe PRIVATE -Wno-deprecated-declarations)
  target_link_libraries(gladerun_probe PRIVATE PkgConfig::LIBGLADE PkgConfig::GMODULERUN)
  add_dependencies(kestrelgen_gtkrun gladerun_probe)
  target_compile_definitions(kestrelgen_gtkrun PRIVATE GLADERUN_PROBE="$<TARGET_FILE:gladerun_probe>")
  add_executable(signalrun_glade ${CMAKE_CURRENT_SOURCE_DIR}/signalrun_probe.c)
  target_compile_options(signalrun_glade PRIVATE -Wno-deprecated-declarations)
  target_compile_definitions(signalrun_glade PRIVATE SIGNALRUN_GLADE)
  target_link_libraries(signalrun_glade PRIVATE PkgConfig::LIBGLADE PkgConfig::GMODULERUN)
  add_dependencies(kestrelgen_gtkrun signalrun_glade)
  target_compile_definitions(kestrelgen_gtkrun PRIVATE SIGNALRUN_GLADE="$<TARGET_FILE:signalrun_glade>")
endif()
gtest_discover_tests(kestrelgen_gtkrun DISCOVERY_TIMEOUT 120
  PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
