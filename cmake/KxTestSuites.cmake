# Run by CTest (from each test folder's include file, see kx_folder_tests):
# registers one test per GoogleTest test suite of a test executable, named
# <prefix><suite> and run as "<exe> --gtest_filter=<suite>.*".  A suite's
# tests share one process, as when the executable is run by hand; one process
# a suite keeps the start-up cost of the GL and SDL libraries off every case.
#
# A suite named in KX_COSTS ("Suite=seconds") gets that COST: CTest starts
# the dearest tests first when it has no timings of earlier runs.
#
# In: KX_EXE, KX_PREFIX, KX_WORKDIR, KX_TIMEOUT, KX_COSTS, KX_LIST (the cached
# listing).
if(NOT EXISTS "${KX_EXE}")
  add_test("${KX_PREFIX}NOT_BUILT" "${KX_EXE}")
  return()
endif()

if(NOT EXISTS "${KX_LIST}" OR "${KX_EXE}" IS_NEWER_THAN "${KX_LIST}")
  execute_process(COMMAND "${KX_EXE}" --gtest_list_tests
                  WORKING_DIRECTORY "${KX_WORKDIR}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(WARNING "${KX_EXE} --gtest_list_tests failed (${rc}): ${err}")
    add_test("${KX_PREFIX}LISTING_FAILED" "${KX_EXE}" --gtest_list_tests)
    return()
  endif()
  # Suite lines start in the first column and end with "." (before any
  # "# TypeParam" comment); test lines are indented.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.[ ]*(#.*)?$")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${KX_LIST}" "set(KX_SUITES [==[${suites}]==])\n")
endif()

include("${KX_LIST}")
foreach(suite IN LISTS KX_SUITES)
  add_test("${KX_PREFIX}${suite}" "${KX_EXE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${KX_PREFIX}${suite}" PROPERTIES
    WORKING_DIRECTORY "${KX_WORKDIR}" TIMEOUT "${KX_TIMEOUT}")
  foreach(cost IN LISTS KX_COSTS)
    string(FIND "${cost}" "=" eq)
    if(eq GREATER 0)
      string(SUBSTRING "${cost}" 0 ${eq} costSuite)
      math(EXPR from "${eq} + 1")
      string(SUBSTRING "${cost}" ${from} -1 seconds)
      if(costSuite STREQUAL suite)
        set_tests_properties("${KX_PREFIX}${suite}" PROPERTIES COST "${seconds}")
      endif()
    endif()
  endforeach()
endforeach()
