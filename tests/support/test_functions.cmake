# How the test folders register their programs with CTest.

# Tk's font library leaks a little at exit; lsan.supp says what.
set(VELKOR_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)

# velkor_discover_tests(target [options of gtest_discover_tests])
#   Registers the program's cases under the names the program gives them.
#   CMake would add a dump of the parameter to the name of a named
#   parameterised case, pointers included, so the names would change from
#   build to build.
function(velkor_discover_tests target)
  gtest_discover_tests(${target} NO_PRETTY_VALUES ${ARGN})
endfunction()

# velkor_add_plugin_session_tests(target SOURCES ... [LIBRARIES ...]
#                                 [DEFINITIONS ...] [RUN_SERIAL])
#   A test program that runs velkor-sim with libVelTclTk as a child process
#   through POSIX shell commands: VELKOR_SIM and PLUGIN_DIR name the host
#   and the plug-in's folder. Not built where there is no such host or
#   plug-in, nor on Windows.
function(velkor_add_plugin_session_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SERIAL" "" "SOURCES;LIBRARIES;DEFINITIONS")
  if(WIN32 OR NOT TARGET velkor-sim OR NOT TARGET VelTclTk)
    return()
  endif()
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} velkor_test_support GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS}
    VELKOR_SIM="$<TARGET_FILE:velkor-sim>"
    PLUGIN_DIR="$<TARGET_FILE_DIR:VelTclTk>")
  add_dependencies(${target} velkor-sim VelTclTk)
  set(properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${VELKOR_LSAN_SUPPRESSIONS}")
  if(arg_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  velkor_discover_tests(${target} PROPERTIES ${properties})
endfunction()
