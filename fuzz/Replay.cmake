# Every fuzz target's corpus replayed as an ordinary test of the everyday
# build: each fuzzer source is built once more against ReplayMain.cpp, without
# libFuzzer, and run over its corpus folder, so a check that a corpus input
# breaks fails `ctest` and not only a fuzzing session.
include(${CMAKE_CURRENT_LIST_DIR}/Fuzzers.cmake)

foreach(name ${ADEDUZE_FUZZERS})
  list(TRANSFORM fuzzer_source_${name} PREPEND ${CMAKE_CURRENT_LIST_DIR}/ OUTPUT_VARIABLE sources)
  add_executable(fuzz_replay_${name} ${CMAKE_CURRENT_LIST_DIR}/ReplayMain.cpp ${sources})
  target_link_libraries(fuzz_replay_${name} PRIVATE adeduze_core)
  target_include_directories(fuzz_replay_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(fuzz_replay_${name} PROPERTIES AUTOMOC OFF
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-replay)
  add_test(NAME fuzz_replay.${name}
           COMMAND fuzz_replay_${name} ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
endforeach()
