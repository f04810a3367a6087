# Refuses a message of the table taken by a bare number, Msg(18), or a
# dialog's captions given as numbers, Set_Captions({100, ...}): the texts are
# named in lang/message_ids.h and beside the code of the texts added since,
# so a reader sees which text is meant and a renumbering stays in one place.
# Run as: cmake -DSOURCE_DIR=<folder holding src> -P check_message_names.cmake
file(GLOB_RECURSE files "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h")
set(faults "")
foreach(f IN LISTS files)
  # The table itself is where the numbers belong.
  if(f MATCHES "/src/lang/")
    continue()
  endif()
  file(STRINGS "${f}" lines REGEX "Msg\\([ ]*[0-9]|Msg\\([^()]*\\?[ ]*[0-9]+[ ]*:|Set_Captions\\(\\{[ ]*[1-9]")
  foreach(l IN LISTS lines)
    string(STRIP "${l}" l)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
    # Lines may hold ";", which a CMake list would split on.
    string(APPEND faults "\n  ${rel}: ${l}")
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Message numbers without a name:${faults}")
endif()
