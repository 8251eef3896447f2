# Write faults, killed runs and runs at once: a library for LD_PRELOAD that
# makes a chosen file call of a run fail (or kills the run there), a program
# that runs every step of a run on one project, and the tests that drive both.
add_library(kestrelgen_faultshim MODULE ${CMAKE_CURRENT_SOURCE_DIR}/faults/faultshim.c)
target_link_libraries(kestrelgen_faultshim PRIVATE ${CMAKE_DL_LIBS})
# The shim stands in front of the sanitizers' own interceptors and must not
# be instrumented itself.
target_compile_options(kestrelgen_faultshim PRIVATE -fno-sanitize=all)
target_link_options(kestrelgen_faultshim PRIVATE -fno-sanitize=all)

add_executable(kestrelgen_faultrun ${CMAKE_CURRENT_SOURCE_DIR}/faults/faultrun.cpp)
target_link_libraries(kestrelgen_faultrun PRIVATE -Wl,--whole-archive kestrelgen_core
                      -Wl,--no-whole-archive kestrelgen_stamp)
set_target_properties(kestrelgen_faultrun PROPERTIES ENABLE_EXPORTS ON)

file(GLOB FAULT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/faults/*_test.cpp)
add_executable(kestrelgen_faults ${FAULT_TEST_SOURCES}
               ${CMAKE_CURRENT_SOURCE_DIR}/faults/faults_support.cpp)
target_link_libraries(kestrelgen_faults PRIVATE kestrelgen_testsupport GTest::gtest_main)
add_dependencies(kestrelgen_faults Kestrelgen kestrelgen_faultshim kestrelgen_faultrun)
target_compile_definitions(kestrelgen_faults PRIVATE
  KESTRELGEN_FAULTSHIM="$<TARGET_FILE:kestrelgen_faultshim>"
  KESTRELGEN_FAULTRUN="$<TARGET_FILE:kestrelgen_faultrun>")
gtest_discover_tests(kestrelgen_faults DISCOVERY_TIMEOUT 120
  PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
