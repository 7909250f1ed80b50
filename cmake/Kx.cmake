# Folder conventions of the build.
#
#  * Every source folder (shell/, scene/, platform/win32/, ...) is one static
#    library made of the *.cpp files directly inside it.  A folder that holds
#    no code yet is an interface library, so its users still link.
#  * Code includes headers by their path from the repository root:
#    #include "shell/Rect.h".
#  * tests/<folder>/*.cpp is one GoogleTest executable test_<name>, linked with
#    the libraries its CMakeLists names; tests/<folder>/fuzz/*.cpp are libFuzzer
#    targets fuzz_<name>_<file>, built only with KX_FUZZ.

# kx_folder_library(<name> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [COMPILE_OPTIONS ...])
function(kx_folder_library name)
  cmake_parse_arguments(A "" "" "PUBLIC_LIBS;PRIVATE_LIBS;COMPILE_OPTIONS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} Threads::Threads PRIVATE ${A_PRIVATE_LIBS})
    if(A_COMPILE_OPTIONS)
      target_compile_options(${name} PRIVATE ${A_COMPILE_OPTIONS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_LIBS} Threads::Threads)
  endif()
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

# kx_folder_tests(<name> LIBS ...): called from tests/<folder>/CMakeLists.txt.
function(kx_folder_tests name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs AND NOT KX_FUZZ)
    add_executable(test_${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
    target_link_libraries(test_${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main
                          Threads::Threads ${CMAKE_DL_LIBS})
    # GoogleTest's headers dominate a test file's compile time: parse them once.
    target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    target_compile_definitions(test_${name} PRIVATE
      KX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
      KX_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
      KX_TEST_HOME="${KX_TEST_HOME}")
    gtest_discover_tests(test_${name}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${name}/"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES TIMEOUT 300)
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  if(fuzzers AND KX_FUZZ)
    foreach(src ${fuzzers})
      get_filename_component(stem ${src} NAME_WE)
      set(t fuzz_${name}_${stem})
      add_executable(${t} ${src})
      target_link_libraries(${t} PRIVATE ${A_LIBS} Threads::Threads ${CMAKE_DL_LIBS})
      target_link_options(${t} PRIVATE -fsanitize=fuzzer,address)
      set_property(GLOBAL APPEND PROPERTY KX_FUZZ_TARGETS ${t})
    endforeach()
  endif()
endfunction()
