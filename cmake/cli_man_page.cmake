# Writes the manual page of velota-cli from its own --help and --version, so
# the page says what the program says. Run as
#   cmake -DCLI=path/to/velota-cli -DOUT=velota-cli.1 -P cli_man_page.cmake
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE help_rc)
execute_process(COMMAND ${CLI} --version OUTPUT_VARIABLE version RESULT_VARIABLE version_rc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT help_rc EQUAL 0 OR NOT version_rc EQUAL 0)
  message(FATAL_ERROR "${CLI} --help or --version failed")
endif()

function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Line by line without a CMake list, whose ";" and "[" the help text may hold.
set(body "")
set(synopsis "")
set(rest "${help}")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endif()
  if(line MATCHES "^Usage: (.*)$")
    roff_text("${CMAKE_MATCH_1}" synopsis)
  elseif(line MATCHES "^  ")
    # Each command line: the usage in a column of 38, then the summary.
    string(SUBSTRING "${line}" 2 38 usage)
    string(STRIP "${usage}" usage)
    string(LENGTH "${line}" length)
    if(length GREATER 41)
      string(SUBSTRING "${line}" 41 -1 summary)
    else()
      set(summary "")
    endif()
    roff_text("${usage}" usage)
    roff_text("${summary}" summary)
    string(APPEND body ".TP\n.B ${usage}\n${summary}\n")
  endif()
endwhile()
string(REGEX REPLACE "^[^ ]+ " "" number "${version}")

file(WRITE ${OUT} ".TH VELOTA\\-CLI 1 \"2025\" \"Velota ${number}\" \"User Commands\"
.SH NAME
velota\\-cli \\- the non\\-window functions of velota, for scripts and translators
.SH SYNOPSIS
${synopsis}
.SH DESCRIPTION
.B velota\\-cli
compiles, checks, compares, dumps and reports on the projects that
.BR velota (1)
edits, tests their broker connection, exports and imports their topic tables,
and prints the built\\-in message table for translators.
.SH COMMANDS
${body}.SH SEE ALSO
.BR velota (1)
")
