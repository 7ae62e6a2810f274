# Where the tests keep their temporary files: folders of the build tree, so
# that a test run leaves nothing in /tmp. Each folder that adds tests calls
# hotelsim_keep_test_files_in_build_tree() after its last add_test.
function(hotelsim_keep_test_files_in_build_tree)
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
  endforeach()
endfunction()
