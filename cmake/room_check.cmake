# Reads every #include of app/ and fails when a room reaches a room it may
# not (see the README's map), when a file includes by a relative path (which
# would pass by the rooms unseen), or when the text mode includes a Qt
# header beyond Qt Core. Run as cmake -DAPP_DIR=... -DQT_CORE_INCLUDES=... -P;
# it checks includes only, and the link checks of the build do the rest.
cmake_minimum_required(VERSION 3.25)

# The rooms each room may include from, itself included. "top" is app/
# itself, "runner" its command runner, which every room below may use, and
# "boundary" the one way between bytes and QString (game_text.h), which
# every room may use.
set(allowed_boundary boundary)
set(allowed_runner runner)
set(allowed_text text runner boundary)
set(allowed_charts charts boundary)
set(allowed_window window runner boundary)
set(allowed_results results charts window runner boundary)
set(allowed_top top runner boundary text charts window results)

# Qt Core's include folders come separated by "|", a list on a command line.
string(REPLACE "|" ";" QT_CORE_INCLUDES "${QT_CORE_INCLUDES}")

function(room_of relative result)
  if(relative MATCHES "^(text|charts|window|results)/")
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(relative MATCHES "^command_runner\\.(h|cpp)$")
    set(${result} runner PARENT_SCOPE)
  elseif(relative MATCHES "^game_text\\.(h|cpp)$")
    set(${result} boundary PARENT_SCOPE)
  else()
    set(${result} top PARENT_SCOPE)
  endif()
endfunction()

# Whether a Qt header is one of Qt Core's, found in one of its folders.
function(is_qt_core_header header result)
  foreach(folder IN LISTS QT_CORE_INCLUDES)
    if(EXISTS "${folder}/${header}" AND NOT IS_DIRECTORY "${folder}/${header}")
      string(REGEX MATCH "/QtCore$" core_folder "${folder}")
      if(core_folder OR header MATCHES "^QtCore/")
        set(${result} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${APP_DIR}" "${APP_DIR}/*.h" "${APP_DIR}/*.cpp")
list(SORT files)
set(faults "")
foreach(relative IN LISTS files)
  room_of("${relative}" room)
  file(STRINGS "${APP_DIR}/${relative}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "[\"<]((\\.\\.?/|[^\">]*/\\.\\./)[^\">]*)[\">]")
      list(APPEND faults "app/${relative}: includes ${CMAKE_MATCH_1} by a relative path; name it from the top, app/...")
    elseif(line MATCHES "[\"<]app/([^\">]+)[\">]")
      room_of("${CMAKE_MATCH_1}" target)
      if(NOT target IN_LIST allowed_${room})
        list(APPEND faults "app/${relative}: the ${room} room includes app/${CMAKE_MATCH_1} of the ${target} room")
      endif()
    elseif(room STREQUAL "text" AND line MATCHES "<(Q[A-Za-z0-9_/]*(\\.h)?)>")
      is_qt_core_header("${CMAKE_MATCH_1}" core)
      if(NOT core)
        list(APPEND faults "app/${relative}: the text room includes <${CMAKE_MATCH_1}>, which is not Qt Core's")
      endif()
    endif()
  endforeach()
endforeach()

# Each fault on a line of its own, as it stands (an error message would be
# wrapped), then the error that stops the build.
foreach(fault IN LISTS faults)
  message(NOTICE "${fault}")
endforeach()
list(LENGTH faults count)
if(count GREATER 0)
  message(FATAL_ERROR "app/ includes across its rooms the wrong way (${count} above); see the README's map")
endif()
