# Fails when a source file of the tree is not laid out as .clang-format says,
# naming each such file. Run as cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P;
# the version is pinned, since another clang-format lays the same file out
# differently.
cmake_minimum_required(VERSION 3.25)

set(folders app game round record tests bench fuzz cmake)
set(patterns "")
foreach(folder IN LISTS folders)
  list(APPEND patterns "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" ${patterns})
list(SORT files)
list(LENGTH files checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "No source files found in ${SOURCE_DIR}")
endif()
set(unformatted "")
foreach(file IN LISTS files)
  execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror "${file}"
    WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    list(APPEND unformatted "${file}")
  endif()
endforeach()
foreach(file IN LISTS unformatted)
  message(NOTICE "${file}")
endforeach()
list(LENGTH unformatted count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} files above are not laid out as .clang-format says: "
    "run ${CLANG_FORMAT} -i on them")
endif()
message(NOTICE "All ${checked} source files are laid out as .clang-format says.")
