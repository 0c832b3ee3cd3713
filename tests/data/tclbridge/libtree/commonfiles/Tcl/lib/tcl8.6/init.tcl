# init.tcl -- a stand-in script library: Tcl_Init only sources this file,
# and the test checks that it was this one.
set ::veltclInstallLibrary 1
