# Helpers for declaring tests, fuzz targets and benchmarks the same way in every folder.

# Tests and fuzz runs keep their temporary files in memory where the machine offers it: closing
# an appointment file waits until its files have reached the disk, which costs milliseconds on a
# real disk and nothing in memory.
if(IS_DIRECTORY /dev/shm)
  set(KORVADEX_TEST_TMPDIR /dev/shm)
else()
  set(KORVADEX_TEST_TMPDIR /tmp)
endif()

# The private database server of the tests (tests/support/test_server): started by the fixture
# test_server before the first test that needs it, stopped after the last; the state file names
# its directory and connection.
set(KORVADEX_TEST_SERVER_STATE ${CMAKE_BINARY_DIR}/tests/test_server.state)

# korvadex_add_tests(<name> [SCREEN] [SERVER] LIBRARIES <libs...> SOURCES <files...>)
# One GoogleTest program; every test in it becomes a CTest test. SCREEN: its tests run views on
# the headless screen, and a script that runs out while a dialog waits fails the test. SERVER: its
# tests need the private database server (the program knows its state file as
# KORVADEX_TEST_SERVER_STATE).
function(korvadex_add_tests name)
  cmake_parse_arguments(ARG "SCREEN;SERVER" "" "LIBRARIES;SOURCES" ${ARGN})
  if(KORVADEX_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_SCREEN)
    set(main screen_test_main)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} test_support GTest::gtest ${main})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_SERVER)
    target_compile_definitions(${name} PRIVATE KORVADEX_TEST_SERVER_STATE="${KORVADEX_TEST_SERVER_STATE}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES FIXTURES_REQUIRED test_server
                         ENVIRONMENT TMPDIR=${KORVADEX_TEST_TMPDIR})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT TMPDIR=${KORVADEX_TEST_TMPDIR})
  endif()
endfunction()

# korvadex_add_fuzz_target(<name> LIBRARIES <libs...> SOURCES <files...>)
# The sources define LLVMFuzzerTestOneInput. In the fuzz build (make fuzz, clang) this is a
# libFuzzer program; in every other build it is linked with a small driver that feeds it the
# seed files in fuzz/corpus/<name>/ and a few thousand mutations and random inputs, and that run
# is a CTest test, so every reader meets arbitrary bytes in `make test` too.
function(korvadex_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;SOURCES" ${ARGN})
  set(target fuzz_${name})
  if(KORVADEX_FUZZ)
    add_executable(${target} ${ARG_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/standalone_driver.cpp)
    add_test(NAME ${target}
             COMMAND ${target} --runs 3000 ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT TMPDIR=${KORVADEX_TEST_TMPDIR})
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# korvadex_add_benchmark(<name> LIBRARIES <libs...> SOURCES <files...>)
# Built only with -DKORVADEX_BENCH=ON (make bench), where it runs as part of the bench target.
function(korvadex_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;SOURCES" ${ARGN})
  if(NOT KORVADEX_BENCH)
    return()
  endif()
  set(target bench_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} benchmark::benchmark SQLite::SQLite3)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY KORVADEX_BENCHMARKS ${target})
endfunction()
