# What every test of a build tree shares: the tree is brought up to date
# before any test runs, and the tests keep their temporary files in it. Each
# folder that adds tests calls hotelsim_set_up_tests() after its last add_test.
# The top folder includes this whether the tests are on or off: off, it only
# takes the lists of tests away.

# A tree whose tests were turned off keeps no list of them in any folder, or
# ctest, run there, would run their binaries as they were when last built.
if(NOT HOTELSIM_BUILD_TESTS)
  file(GLOB_RECURSE test_lists ${CMAKE_BINARY_DIR}/CTestTestfile.cmake)
  if(test_lists)
    file(REMOVE ${test_lists})
  endif()
  return()
endif()
enable_testing()

# ctest runs the binaries the tree holds, whatever changed since they were
# built. This first test builds the whole tree, so a test never runs a binary
# older than its sources (nor a benchmark stays behind them); when the build
# fails, no test runs. It builds on as many cores as the machine has.
include(ProcessorCount)
ProcessorCount(HOTELSIM_BUILD_CORES)
if(HOTELSIM_BUILD_CORES EQUAL 0)
  set(HOTELSIM_BUILD_CORES 1)
endif()
# A whole build from nothing takes long on a small machine; the compilers'
# scratch files go where the tests' do. Two builds of one tree at once would
# write the same files, so the builds take turns.
function(hotelsim_build_tree_test name)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --parallel ${HOTELSIM_BUILD_CORES})
  set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${name} RESOURCE_LOCK build_tree TIMEOUT 7200
    ENVIRONMENT "TMPDIR=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
hotelsim_build_tree_test(build_tree)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)

function(hotelsim_set_up_tests)
  set(temporary ${CMAKE_BINARY_DIR}/test-tmp)
  set(runtime ${CMAKE_BINARY_DIR}/test-runtime)
  file(MAKE_DIRECTORY ${temporary} ${runtime})
  # Qt takes a runtime folder only when it is the user's alone.
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  # ctest run in a folder below the top (ctest --test-dir build/tests) knows
  # only the tests of that folder and those below it, not build_tree: each
  # such folder builds the tree again first. Run from the top, that second
  # build follows build_tree and finds nothing left to do.
  set(fixtures build_tree)
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  if(folder)
    string(MAKE_C_IDENTIFIER "build_tree_for_${folder}" folder_build)
    hotelsim_build_tree_test(${folder_build})
    set_tests_properties(${folder_build} PROPERTIES FIXTURES_REQUIRED build_tree)
    list(APPEND fixtures ${folder_build})
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    # TMPDIR for the tests' scratch folders and the tools they run (lintian,
    # mktemp); XDG_RUNTIME_DIR for Qt, which otherwise makes
    # /tmp/runtime-USER.
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "TMPDIR=${temporary}" "XDG_RUNTIME_DIR=${runtime}")
    if(NOT test IN_LIST fixtures)
      set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${fixtures})
    endif()
  endforeach()
endfunction()
