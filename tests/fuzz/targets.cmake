# targets.cmake: the fuzz targets (tests/fuzz/fuzz_<name>.cpp) and the
# library they share; included by the libFuzzer build (tests/fuzz/) and by
# the suite, which replays their seeds and findings (tests/fuzz.cmake).
set(KESTRELGEN_FUZZ_TARGETS scan signals classes settings readbas repdata cmdline licence)

function(kestrelgen_fuzz_support name)
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_support.cpp)
  target_link_libraries(${name} PUBLIC kestrelgen_core kestrelgen_stamp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests/fuzz)
  target_compile_definitions(${name} PUBLIC KESTRELGEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
