# Folder conventions of the build.
#
#  * Every source folder (shell/, scene/, platform/win32/, ...) is one static
#    library made of the *.cpp files directly inside it.  A folder that holds
#    no code yet is an interface library, so its users still link.
#  * Code includes headers by their path from the repository root:
#    #include "shell/Rect.h".
#  * tests/<folder>/*.cpp is one GoogleTest executable test_<name>, linked with
#    the libraries its CMakeLists names.  CTest runs it one test suite per
#    process, as <name>/<Suite> (-DKX_TEST_EACH_CASE=ON: one case per process,
#    <name>/<Suite>.<Case>); tests/<folder>/fuzz/*.cpp are libFuzzer
#    targets fuzz_<name>_<file>, built only with KX_FUZZ (in the same build as
#    the AddressSanitizer tests), seeded from tests/<folder>/fuzz/corpus/<file>/.
#  * Unity builds (-DCMAKE_UNITY_BUILD=ON, used by the checking builds of
#    scripts/test.sh) compile several files of a target as one.  A file whose
#    file-local names clash with another's is named in cmake/unity-skip.txt
#    and compiled on its own.

# Files kept out of unity builds: cmake/unity-skip.txt, one path from the
# repository root a line (a folder's path ending in "/": its files), "#"
# starts a comment.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity-skip.txt KX_UNITY_SKIP REGEX "^[^#]")
list(TRANSFORM KX_UNITY_SKIP STRIP)
# Editing the list reconfigures the build.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unity-skip.txt)
list(TRANSFORM KX_UNITY_SKIP PREPEND ${CMAKE_CURRENT_LIST_DIR}/../)

# Marks the files of <srcs> that cmake/unity-skip.txt names (source file
# properties belong to the folder that defines the target, so this is called
# there).
function(kx_unity_skip)
  foreach(src ${ARGN})
    get_filename_component(abs ${src} ABSOLUTE)
    get_filename_component(folder ${abs} DIRECTORY)
    foreach(skip ${KX_UNITY_SKIP})
      get_filename_component(skip_abs ${skip} ABSOLUTE)
      if(abs STREQUAL skip_abs OR (skip MATCHES "/$" AND folder STREQUAL skip_abs))
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# kx_folder_library(<name> [TOPICS ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [COMPILE_OPTIONS ...])
# TOPICS names the folder's subfolders by topic (framework/core, adventure/flow):
# their files belong to the same library.
function(kx_folder_library name)
  cmake_parse_arguments(A "" "" "TOPICS;PUBLIC_LIBS;PRIVATE_LIBS;COMPILE_OPTIONS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(topic ${A_TOPICS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${topic}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${topic}/*.c)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    kx_unity_skip(${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} Threads::Threads PRIVATE ${A_PRIVATE_LIBS})
    if(A_COMPILE_OPTIONS OR KX_LIBRARY_COMPILE_OPTIONS)
      target_compile_options(${name} PRIVATE ${A_COMPILE_OPTIONS} ${KX_LIBRARY_COMPILE_OPTIONS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_LIBS} Threads::Threads)
  endif()
endfunction()

# kx_include_rule(<target> FOLDER <folder> MAY_INCLUDE <folder>...)
# Before <target> builds, checks that the sources and headers directly in
# <folder> (a path from the repository root) include headers of the tree
# only from <folder> itself and from the folders named ("platform/*": any
# folder under platform/), so an include that runs back up fails the build
# with the file and line that made it.  cmake/KxIncludeRule.cmake checks.
function(kx_include_rule target)
  cmake_parse_arguments(A "" "FOLDER" "MAY_INCLUDE" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${A_FOLDER}/*.h ${PROJECT_SOURCE_DIR}/${A_FOLDER}/*.hpp
       ${PROJECT_SOURCE_DIR}/${A_FOLDER}/*.cpp ${PROJECT_SOURCE_DIR}/${A_FOLDER}/*.c)
  string(MAKE_C_IDENTIFIER "${A_FOLDER}" id)
  set(stamp ${CMAKE_BINARY_DIR}/include-rules/${id}.stamp)
  string(REPLACE ";" "," may "${A_MAY_INCLUDE}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${A_FOLDER} -DMAY=${may} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/KxIncludeRule.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/KxIncludeRule.cmake
    COMMENT "Checking the includes of ${A_FOLDER}/"
    VERBATIM)
  add_custom_target(includes_${id} DEPENDS ${stamp})
  add_dependencies(${target} includes_${id})
endfunction()

# Adds every subfolder of <dir> that has a CMakeLists.txt.
function(kx_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# An empty translation unit for a shared library made only of static ones.
function(kx_empty_source var)
  set(path ${CMAKE_BINARY_DIR}/kx_empty.cpp)
  if(NOT EXISTS ${path})
    file(WRITE ${path} "// Shared libraries made only of whole static archives need one source.\n")
  endif()
  set(${var} ${path} PARENT_SCOPE)
endfunction()

# Every test executable also builds tests/support/TestEnvironment.cpp, which
# picks headless drivers and puts the user folders under build/test-home, so
# the same holds when a test executable is run by hand.
set(KX_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)

# kx_folder_tests(<name> [TOPICS ...] LIBS ... [TIMEOUT s] [COSTS Suite=s ...] [OPTIMISED]):
# called from tests/<folder>/CMakeLists.txt; TOPICS names subfolders whose
# tests join the same executable (tests/framework/scene for framework/scene);
# TIMEOUT is each test's limit in seconds (300 unless given); COSTS gives the
# long suites their usual seconds, so that a parallel CTest run with no
# timings of its own yet (a fresh build folder) starts them first and the
# stage does not end on a long run begun late; OPTIMISED compiles the
# executable's own files optimised in a release build (for test code that
# works every frame of a long run), with a precompiled header of its own.
function(kx_folder_tests name)
  cmake_parse_arguments(A "OPTIMISED" "TIMEOUT" "TOPICS;LIBS;COSTS" ${ARGN})
  set(optimised OFF)
  if(A_OPTIMISED AND CMAKE_BUILD_TYPE STREQUAL "Release")
    set(optimised ON)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(topic ${A_TOPICS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${topic}/*.cpp)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  if(srcs)
    add_executable(test_${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
    kx_unity_skip(${srcs})
    target_link_libraries(test_${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main
                          Threads::Threads ${CMAKE_DL_LIBS})
    # GoogleTest's headers dominate a test file's compile time: parse them once.
    if(KX_TEST_PCH AND NOT optimised)
      # The shared header holds only where the definitions it reads are the
      # same: SDL's flags give most executables _REENTRANT, so all get it.
      target_precompile_headers(test_${name} REUSE_FROM ${KX_TEST_PCH})
      target_compile_definitions(test_${name} PRIVATE _REENTRANT)
    else()
      target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    # Test code itself is compiled without optimisation (it is mostly
    # assertions, and the code under test keeps its libraries' flags).
    if(optimised)
      target_compile_options(test_${name} PRIVATE -O2)
    elseif(KX_TEST_COMPILE_OPTIONS)
      target_compile_options(test_${name} PRIVATE ${KX_TEST_COMPILE_OPTIONS})
    endif()
    target_compile_definitions(test_${name} PRIVATE
      KX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
      KX_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
      KX_TEST_HOME="${KX_TEST_HOME}")
    if(KX_TEST_EACH_CASE)
      gtest_discover_tests(test_${name}
        DISCOVERY_MODE PRE_TEST
        TEST_PREFIX "${name}/"
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES TIMEOUT ${A_TIMEOUT})
    else()
      # One CTest test per GoogleTest suite, listed when CTest runs.
      set(include_file ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_suites_include.cmake)
      file(GENERATE OUTPUT ${include_file} CONTENT
"set(KX_EXE [==[$<TARGET_FILE:test_${name}>]==])
set(KX_PREFIX [==[${name}/]==])
set(KX_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(KX_TIMEOUT ${A_TIMEOUT})
set(KX_COSTS [==[${A_COSTS}]==])
set(KX_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/test_${name}_suites.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/KxTestSuites.cmake]==])
")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
    endif()
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  if(fuzzers AND KX_FUZZ)
    foreach(src ${fuzzers})
      get_filename_component(stem ${src} NAME_WE)
      set(t fuzz_${name}_${stem})
      add_executable(${t} ${src})
      target_link_libraries(${t} PRIVATE ${A_LIBS} Threads::Threads ${CMAKE_DL_LIBS})
      target_compile_options(${t} PRIVATE -fsanitize=fuzzer ${KX_FUZZ_COVERAGE_IGNORE})
      target_link_options(${t} PRIVATE -fsanitize=fuzzer)
      # "<target>\t<executable>\t<seed corpus folder>" for scripts/test.sh.
      set_property(GLOBAL APPEND PROPERTY KX_FUZZ_TARGETS
                   "${t}\t$<TARGET_FILE:${t}>\t${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${stem}")
    endforeach()
  endif()
endfunction()
