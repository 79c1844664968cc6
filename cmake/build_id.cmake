# Writes OUT (a header defining TINTTOWN_BUILD_ID) from the contents of the headers listed in
# LIST (one path a line) and EXTRA (the compiler and flags): the program and the desktop runtime
# compile it in, and a runtime whose id differs is from another build. The header is rewritten
# only when the id changes, so an unchanged tree recompiles nothing.
#   cmake -DOUT=... -DLIST=... -DEXTRA=... -P build_id.cmake
file(STRINGS "${LIST}" headers)
set(all "${EXTRA}")
foreach(h IN LISTS headers)
  file(SHA256 "${h}" one)
  string(APPEND all "\n${h}=${one}")
endforeach()
string(SHA256 id "${all}")
string(SUBSTRING "${id}" 0 16 id)
set(text "// Made by cmake/build_id.cmake from the headers the desktop runtime shares with the program.\n#pragma once\n#ifndef TINTTOWN_BUILD_ID\n#define TINTTOWN_BUILD_ID \"${id}\"\n#endif\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
