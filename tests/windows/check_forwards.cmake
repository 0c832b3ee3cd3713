# Checks that a plug-in DLL forwards each of FORWARDS (a comma-separated
# list) to the same name in TARGET (a DLL name without .dll).
#   cmake -DOBJDUMP=... -DDLL=... -DFORWARDS=a,b -DTARGET=tk86 -P check_forwards.cmake
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/pe_dump.cmake)
read_pe_dump(dump)

string(REPLACE "," ";" names "${FORWARDS}")
foreach(name ${names})
  if(NOT dump MATCHES "Forwarder RVA -- ${TARGET}\\.${name}\n")
    message(FATAL_ERROR "${DLL} does not forward ${name} to ${TARGET}.${name}")
  endif()
endforeach()
message(STATUS "${DLL} forwards ${names} to ${TARGET}")
