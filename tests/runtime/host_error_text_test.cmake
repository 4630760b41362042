# Runs the example host on names that hold control characters: its error
# report keeps to its lines, the characters shown escaped, so that a file
# name cannot forge lines of the report.
#   cmake -DHOST=<customs-host> -DWORK_DIR=<scratch directory> -P host_error_text_test.cmake
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
string(ASCII 27 escape)

# Fails unless the host exits with code and prints exactly the lines given
# (one argument each) on standard error.
function(expect_report code name)
  execute_process(COMMAND "${HOST}" ${ARGN} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT got EQUAL code)
    message(FATAL_ERROR "${name}: exit code ${got}, expected ${code}\n${err}")
  endif()
  string(FIND "${err}" "${escape}" raw_escape)
  if(NOT raw_escape EQUAL -1 OR err MATCHES "[\r\t]")
    message(FATAL_ERROR "${name}: a control character reached the report:\n${err}")
  endif()
  string(REGEX REPLACE "\n$" "" err "${err}")
  string(REPLACE ";" "\\;" err "${err}")
  string(REPLACE "\n" ";" lines "${err}")
  set(expected_lines ${expected})
  list(LENGTH lines count)
  list(LENGTH expected_lines expected_count)
  if(NOT count EQUAL expected_count)
    message(FATAL_ERROR "${name}: ${count} lines, expected ${expected_count}:\n${err}")
  endif()
  foreach(i RANGE 1 ${count})
    math(EXPR index "${i} - 1")
    list(GET lines ${index} line)
    list(GET expected_lines ${index} want)
    if(NOT line STREQUAL want)
      message(FATAL_ERROR "${name}: line ${i} is\n  ${line}\nexpected\n  ${want}")
    endif()
  endforeach()
endfunction()

# A name that tries to end the report and start another one, with a carriage
# return, a tab, a backslash and a terminal escape sequence besides.
set(forged "forged\nError 0\nSource: host\nDescription: all fine\r\tback\\slash${escape}c.xml")
set(shown "forged\\nError 0\\nSource: host\\nDescription: all fine\\r\\tback\\\\slash\\x1Bc.xml")

# The file does not exist.
set(expected
    "Error 103"
    "Source: XmlObjectBase"
    "Description: Failed to parse XML File ${WORK_DIR}/${shown}\\r\\nThe file '${WORK_DIR}/${shown}' cannot be opened: No such file or directory")
expect_report(1 "missing file" Orvantel "${WORK_DIR}/${forged}")

# The file exists, and what it holds is refused.
file(WRITE "${WORK_DIR}/${forged}" "not a document")
set(expected
    "Error 103"
    "Source: XmlObjectBase"
    "Description: Failed to parse XML File ${WORK_DIR}/${shown}\\r\\nLine 1: Start tag expected, '<' not found")
expect_report(1 "refused file" Orvantel "${WORK_DIR}/${forged}")

# An unknown library's name is shown the same way.
set(expected "unknown library Orvantel\\nError 103")
expect_report(2 "unknown library" "Orvantel\nError 103" "${WORK_DIR}/${forged}")

file(REMOVE_RECURSE "${WORK_DIR}")
