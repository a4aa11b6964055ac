# Shared flags and the one-library-per-folder helpers.

# What the build makes for the title data (the encoded stage images), and the versioned keys' suffix.
set(VANTORRA_BUILT_TITLEDATA_DIR ${PROJECT_BINARY_DIR}/titledata)
set(VANTORRA_BACKEND_VERSION 1)

add_library(vantorra_flags INTERFACE)
target_compile_options(vantorra_flags INTERFACE -Wall -Wextra -Werror -ffp-contract=off)
target_include_directories(vantorra_flags INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(vantorra_flags INTERFACE
  VANTORRA_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
  VANTORRA_BUILT_TITLEDATA_DIR="${VANTORRA_BUILT_TITLEDATA_DIR}")
if(VANTORRA_SANITIZE)
  target_compile_options(vantorra_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vantorra_flags INTERFACE -fsanitize=address,undefined)
endif()
if(VANTORRA_FUZZ)
  # Coverage for libFuzzer in every library; the harnesses link its driver (fuzz/CMakeLists.txt).
  # The code is held to g++'s warnings; clang's own ones do not stop the fuzz build.
  target_compile_options(vantorra_flags INTERFACE -fsanitize=fuzzer-no-link -Wno-error)
  target_compile_definitions(vantorra_flags INTERFACE _GLIBCXX_ASSERTIONS)
endif()
if(VANTORRA_TSAN)
  if(VANTORRA_SANITIZE)
    message(FATAL_ERROR "VANTORRA_TSAN and VANTORRA_SANITIZE cannot be combined")
  endif()
  target_compile_options(vantorra_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vantorra_flags INTERFACE -fsanitize=thread)
endif()

# vantorra_library(<target> <folder> [RECURSE] [DEPS <targets...>])
# Builds every .cpp of <folder> into a static library; a folder with no sources yet
# becomes an interface target so that dependents link all the same.
function(vantorra_library target folder)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC vantorra_flags ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE vantorra_flags ${ARG_DEPS})
  endif()
endfunction()

# vantorra_tests(<target> <folder> DEPS <targets...> [PROPERTIES <test properties...>])
# One GoogleTest executable for the tests of a folder (recursively); PROPERTIES go to every
# test found in it, and each test is labelled with <target> (ctest -L test_engine_core).
function(vantorra_tests target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PROPERTIES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE vantorra_flags ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    VANTORRA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${target} ${ARG_PROPERTIES})
endfunction()
