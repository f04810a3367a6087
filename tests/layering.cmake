# Fails when a lower layer includes a header from src/app: the main window
# sits on top of the editors, the image and the update, never under them.
file(GLOB_RECURSE sources
  ${SOURCE_DIR}/src/common/* ${SOURCE_DIR}/src/state/* ${SOURCE_DIR}/src/lang/* ${SOURCE_DIR}/src/params/*
  ${SOURCE_DIR}/src/topics/* ${SOURCE_DIR}/src/image/* ${SOURCE_DIR}/src/update/*)
set(found "")
foreach(file IN LISTS sources)
  file(STRINGS ${file} lines REGEX "#[ \t]*include[ \t]*[\"<]app/")
  if(lines)
    list(APPEND found "${file}: ${lines}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "lower layers include src/app:\n${text}")
endif()
