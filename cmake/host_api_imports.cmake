# Writes the Windows plug-ins' imports of the host API, from the one header
# that declares it:
#   cmake -DHEADER=velkor_api.h -DOUTPUT=host_api_imports.cpp -P host_api_imports.cmake
# For every function the header marks VELKOR_HOST_API the output holds a
# slot, the function's name and a stub under the function's own name that
# jumps through the slot, so callers keep calling the function directly and
# the arguments (variadic ones too) reach the host untouched. The slots are
# filled when the plug-in is loaded, from whatever program loaded it.
cmake_minimum_required(VERSION 3.22)

file(STRINGS ${HEADER} declarations REGEX "^VELKOR_HOST_API ")
set(names "")
foreach(declaration ${declarations})
  if(NOT declaration MATCHES "^VELKOR_HOST_API [^(]*[ *]([A-Za-z_][A-Za-z_0-9]*)\\(")
    message(FATAL_ERROR "${HEADER}: no function name in: ${declaration}")
  endif()
  list(APPEND names ${CMAKE_MATCH_1})
endforeach()
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "${HEADER} declares no host function")
endif()

set(name_lines "")
set(stub_lines "")
set(index 0)
foreach(name ${names})
  math(EXPR offset "${index} * 8")
  string(APPEND name_lines "    \"${name}\",\n")
  string(APPEND stub_lines
    "    \"\\t.globl ${name}\\n\"\n"
    "    \"\\t.def ${name}; .scl 2; .type 32; .endef\\n\"\n"
    "    \"${name}:\\n\"\n"
    "    \"\\tjmp *velkorHostSlots+${offset}(%rip)\\n\"\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT}.new
"// host_api_imports.cpp -- written by cmake/host_api_imports.cmake from
// velkor_api.h: the host functions' slots, names and stubs. Do not edit.

#include \"host_api.h\"

extern \"C\" {
// Read by the stubs below; filled once, when the plug-in is loaded.
void *velkorHostSlots[${count}];
}

namespace {

const char *const hostFunctionNames[${count}] = {
${name_lines}};

// Resolves the slots as the loader runs the plug-in's constructors, before
// any entry point can be called.
const bool resolvedAtLoad =
    platform::resolveHostFunctions(hostFunctionNames, velkorHostSlots, ${count});

} // namespace

// Each stub leaves the stack and the argument registers as the caller set
// them, so the host function returns straight to the caller.
__asm__(
    \"\\t.text\\n\"
${stub_lines});
")
# Only a changed list rebuilds the plug-ins.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
