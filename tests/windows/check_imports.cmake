# Checks a plug-in DLL's import table: it names only system DLLs and the
# Tcl/Tk runtime, never an executable, so any program that exports the host
# API can load the plug-in.
#   cmake -DOBJDUMP=... -DDLL=... -P check_imports.cmake
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/pe_dump.cmake)
read_pe_dump(dump)

set(allowed
  kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll ucrtbase.dll
  tcl86.dll tk86.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(imported "")
foreach(line ${lines})
  string(REGEX REPLACE "^DLL Name: " "" name "${line}")
  string(TOLOWER "${name}" lower)
  list(APPEND imported ${name})
  # The universal C runtime comes as api-ms-win-crt-*.dll forwarders.
  if(NOT lower IN_LIST allowed AND NOT lower MATCHES "^api-ms-win-crt-[a-z0-9-]+\\.dll$")
    message(FATAL_ERROR "${DLL} imports from ${name}, which is neither a system DLL nor Tcl/Tk")
  endif()
endforeach()
if(NOT imported)
  message(FATAL_ERROR "${DLL}: no import table found")
endif()
message(STATUS "${DLL} imports from ${imported}")
