# The signal check of the GUI-XML scan against GTK 2.24 and GTK 3.24 at run
# time: the probes of signals.cmake list what each class really has, and the
# check must accept exactly that. Built only beside those probes.
if(TARGET signals_probe2 AND TARGET signals_probe3)
  add_executable(kestrelgen_classcheck ${CMAKE_CURRENT_SOURCE_DIR}/signals_classcheck.cpp)
  target_link_libraries(kestrelgen_classcheck PRIVATE kestrelgen_core kestrelgen_stamp
                        kestrelgen_testsupport GTest::gtest_main)
  add_dependencies(kestrelgen_classcheck signals_probe2 signals_probe3)
  target_compile_definitions(kestrelgen_classcheck PRIVATE
    SIGNALS_PROBE2="$<TARGET_FILE:signals_probe2>"
    SIGNALS_PROBE3="$<TARGET_FILE:signals_probe3>"
    SIGNALS_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
  gtest_discover_tests(kestrelgen_classcheck DISCOVERY_TIMEOUT 120)
endif()
