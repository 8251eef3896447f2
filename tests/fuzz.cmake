# fuzz.cmake: the fuzz targets of tests/fuzz/ replayed in the suite: each
# target, built without libFuzzer around a plain driver, runs once over its
# seeds (tests/fuzz/seeds.txt) and its minimised findings, so every check of
# the targets and every crash found so far stays a test. The libFuzzer build
# itself is tools/fuzz.sh.
if(KESTRELGEN_FUZZ)
  return()
endif()
include(${CMAKE_SOURCE_DIR}/tests/fuzz/targets.cmake)
kestrelgen_fuzz_support(kestrelgen_fuzzreplay)

file(STRINGS ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds.txt seedlines REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds.txt)
foreach(t ${KESTRELGEN_FUZZ_TARGETS})
  add_executable(fuzz_${t}_replay ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_${t}.cpp
                 ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  target_link_libraries(fuzz_${t}_replay PRIVATE kestrelgen_fuzzreplay)
  set(inputs)
  foreach(line ${seedlines})
    string(REGEX REPLACE "^([a-z]+)[ \t]+(.*)$" "\\1;\\2" parts "${line}")
    list(GET parts 0 target)
    list(GET parts 1 pattern)
    if(target STREQUAL t)
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${pattern})
      list(APPEND inputs ${found})
    endif()
  endforeach()
  foreach(own seeds findings)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/fuzz/${own}/${t})
      list(APPEND inputs ${CMAKE_SOURCE_DIR}/tests/fuzz/${own}/${t})
    endif()
  endforeach()
  add_test(NAME FuzzReplay.${t} COMMAND fuzz_${t}_replay ${inputs})
endforeach()
