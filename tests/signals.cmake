# Checks of the signal catalogues against the GTK libraries themselves: two
# probes (linked with GTK 2 and with GTK 3) list the types and signals that
# the libraries register at run time, with the signals' parameter and return
# types; the check reads data/Signals2.def, data/Signals3.def and their class
# files with the program's own reader and compares. tools/signals/ builds the
# same probe to fill the class files.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)

foreach(v 2 3)
  add_executable(signals_probe${v} ${CMAKE_CURRENT_SOURCE_DIR}/signals_probe.c)
  target_compile_options(signals_probe${v} PRIVATE -Wno-deprecated-declarations)
  target_link_libraries(signals_probe${v} PRIVATE PkgConfig::GTK${v} ${CMAKE_DL_LIBS})
endforeach()
target_compile_definitions(signals_probe2 PRIVATE PROBE_LIBS="libgtk-x11-2.0|libgdk-x11-2.0")
target_compile_definitions(signals_probe3 PRIVATE PROBE_LIBS="libgtk-3|libgdk-3")

add_executable(kestrelgen_signals_check ${CMAKE_CURRENT_SOURCE_DIR}/signals_check.cpp)
target_link_libraries(kestrelgen_signals_check PRIVATE kestrelgen_core kestrelgen_stamp
                      kestrelgen_testsupport GTest::gtest_main)
add_dependencies(kestrelgen_signals_check signals_probe2 signals_probe3)
target_compile_definitions(kestrelgen_signals_check PRIVATE
  SIGNALS_PROBE2="$<TARGET_FILE:signals_probe2>"
  SIGNALS_PROBE3="$<TARGET_FILE:signals_probe3>"
  SIGNALS_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
  SIGNALS_DOCS_DIR="/usr/share/gtk-doc/html"
  SIGNALS_CORPUS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/corpus"
  SIGNALS_FREEBASIC_DIR="${CMAKE_CURRENT_SOURCE_DIR}/freebasic")
gtest_discover_tests(kestrelgen_signals_check DISCOVERY_TIMEOUT 120
  PROPERTIES ENVIRONMENT "KESTRELGEN_TEST=1")

# The data files are what the converter writes: rebuilt into a temporary
# folder from the manuals and the libraries, they equal data/ byte for byte.
add_test(NAME signals_data_rebuild COMMAND ${CMAKE_SOURCE_DIR}/tools/signals/check-data.sh)
# The rebuild depends on the GTK manuals and libraries of the host; where
# they are not those of tools/signals/versions.txt the check says so and
# is skipped.
set_tests_properties(signals_data_rebuild PROPERTIES SKIP_RETURN_CODE 77)
