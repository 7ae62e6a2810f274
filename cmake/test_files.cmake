# What every test of a build tree shares: the tree is brought up to date
# before any test runs, and the tests keep their temporary files in it. Each
# folder that adds tests calls hotelsim_set_up_tests() after its last add_test.

# ctest runs the binaries the tree holds, whatever changed since they were
# built. This first test builds the whole tree, so a test never runs a binary
# older than its sources (nor a benchmark stays behind them); when the build
# fails, no test runs. It builds on as many cores as the machine has.
include(ProcessorCount)
ProcessorCount(HOTELSIM_BUILD_CORES)
if(HOTELSIM_BUILD_CORES EQUAL 0)
  set(HOTELSIM_BUILD_CORES 1)
endif()
add_test(NAME build_tree COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --parallel ${HOTELSIM_BUILD_CORES})
# A whole build from nothing takes long on a small machine; the compilers'
# scratch files go where the tests' do.
set_tests_properties(build_tree PROPERTIES FIXTURES_SETUP build_tree TIMEOUT 7200
  ENVIRONMENT "TMPDIR=${CMAKE_BINARY_DIR}/test-tmp")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)

function(hotelsim_set_up_tests)
  set(temporary ${CMAKE_BINARY_DIR}/test-tmp)
  set(runtime ${CMAKE_BINARY_DIR}/test-runtime)
  file(MAKE_DIRECTORY ${temporary} ${runtime})
  # Qt takes a runtime folder only when it is the user's alone.
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    # TMPDIR for the tests' scratch folders and the tools they run (lintian,
    # mktemp); XDG_RUNTIME_DIR for Qt, which otherwise makes
    # /tmp/runtime-USER.
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "TMPDIR=${temporary}" "XDG_RUNTIME_DIR=${runtime}")
    if(NOT test STREQUAL build_tree)
      set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED build_tree)
    endif()
  endforeach()
endfunction()
