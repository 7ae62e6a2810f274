# Runs the room check on a small tree with four faults and compares what it
# says with what it must say, so a check that passes everything fails here.
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DAPP_DIR=${FIXTURE}/app -DQT_CORE_INCLUDES=${QT_CORE_INCLUDES} -P ${CHECK}
  RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
set(expected
  "app/charts/relative_chart.cpp: includes ../results/results_window.h by a relative path; name it from the top, app/..."
  "app/charts/relative_chart.cpp: the charts room includes app/results/results_window.h of the results room"
  "app/charts/upward_chart.cpp: the charts room includes app/results/results_window.h of the results room"
  "app/text/wide_console.cpp: the text room includes <QWidget>, which is not Qt Core's")
foreach(line IN LISTS expected)
  string(FIND "${said}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The room check did not say:\n  ${line}\nIt said:\n${said}")
  endif()
endforeach()
if(status EQUAL 0)
  message(FATAL_ERROR "The room check passed a tree with four faults")
endif()
string(FIND "${said}" "fine.cpp" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "The room check refused a file that includes only what it may:\n${said}")
endif()
