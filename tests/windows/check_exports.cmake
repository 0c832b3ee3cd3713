# Checks a plug-in DLL: its export table names exactly EXPORTS (a comma-
# separated list).
#   cmake -DOBJDUMP=... -DDLL=... -DEXPORTS=a,b -P check_exports.cmake
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/pe_dump.cmake)
read_pe_dump(dump)

# The name table lists "[   0] name" lines after its heading.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]*\\[[ 0-9]+\\] [^\n]+\n)*)" table "${dump}")
# (Brackets would split a CMake list in odd places: names only.)
string(REGEX REPLACE "[ \t]*\\[[ 0-9]+\\] ([^\n]+)\n" "\\1;" found "${CMAKE_MATCH_1}")
list(REMOVE_ITEM found "")
list(SORT found)
string(REPLACE "," ";" expected "${EXPORTS}")
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "${DLL} exports\n  ${found}\nexpected\n  ${expected}")
endif()
message(STATUS "${DLL}: exports ${found}")
