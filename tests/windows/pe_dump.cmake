# Reads a DLL's PE headers for the check_*.cmake scripts, which include it.
cmake_minimum_required(VERSION 3.22)

# read_pe_dump --
#   Sets OUT to the output of "${OBJDUMP} -p ${DLL}" (the export, forwarder
#   and import tables); stops the script with an error if objdump fails.
function(read_pe_dump out)
  execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
  endif()
  set(${out} "${dump}" PARENT_SCOPE)
endfunction()
