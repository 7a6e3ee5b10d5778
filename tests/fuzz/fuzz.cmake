# The libFuzzer targets: one program fuzz_<name> per tests/fuzz/<name>.cpp,
# each defining LLVMFuzzerTestOneInput, and fuzz_seed_writer, which writes the
# seeds that no content file gives (scripts/fuzz-corpus). scripts/fuzz builds
# and runs them.
#
# clang only. A build with ENABLE_FUZZ is a configuration of its own (the
# scripts use build-fuzz/): every target of the project is compiled with
# AddressSanitizer, UBSan and the fuzzer's coverage, so the engine and game
# code under test is instrumented too, at -O1 for every build type (clang 14's
# UBSan fails on coroutines at -O0), with line tables only (file and line in
# a report's stack, at a fraction of full debug information's build time) and
# without NDEBUG, so a programming error an input reaches (ENGINE_EXPECT)
# stops as a finding. The function-type check
# of UBSan is left out: clang 14 cannot emit it for the coroutine frames
# ("Cannot represent a difference across sections").
#
# Included from the top level, or with -DCMAKE_PROJECT_INCLUDE=<this file>;
# it may be included anywhere after project(): the targets are defined at the
# end of the top directory, once every library exists.
include_guard(GLOBAL)

option(ENABLE_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only; see scripts/fuzz)" OFF)
if(NOT ENABLE_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ENABLE_FUZZ needs clang (found ${CMAKE_CXX_COMPILER_ID}): "
                      "configure a build directory of its own with CC=clang CXX=clang++")
endif()

set(FUZZ_COMPILE_FLAGS
    "-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer")

macro(fuzz_define_targets)
  # The flags of a directory are those in effect at its end, so setting them
  # here reaches every target of the top directory, defined before or after.
  string(APPEND CMAKE_CXX_FLAGS " ${FUZZ_COMPILE_FLAGS}")
  foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
    set(CMAKE_CXX_FLAGS_${config} "-O1 -gline-tables-only")
  endforeach()

  file(GLOB FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
  add_custom_target(fuzz_targets)
  foreach(src ${FUZZ_TARGET_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE game)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(fuzz_${name} PRIVATE FUZZ_TARGET_BUILD
                               FUZZ_RESOURCE_DIR="${CMAKE_BINARY_DIR}/res")
    add_dependencies(fuzz_${name} resources)
    add_dependencies(fuzz_targets fuzz_${name})
  endforeach()

  # The seed writer asks the loopback server for the answers of every request
  # kind, with the built server tree's asset list.
  add_executable(fuzz_seed_writer ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/SeedWriter.cpp)
  target_link_libraries(fuzz_seed_writer PRIVATE game game_server_lib)
  target_compile_definitions(fuzz_seed_writer PRIVATE FUZZ_TARGET_BUILD
                             FUZZ_RESOURCE_DIR="${CMAKE_BINARY_DIR}/res"
                             FUZZ_SERVER_TREE_DIR="${CMAKE_BINARY_DIR}/res-server")
  add_dependencies(fuzz_seed_writer resources)
  add_dependencies(fuzz_targets fuzz_seed_writer)
endmacro()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL fuzz_define_targets)
