// shell_driver.cpp --
//
//	Runs one ~tk command in the interactive shell mode against a recording
//	host, for the shell tests, which need their own process for standard
//	input. Usage: shell_driver TEXT. Afterwards it prints what is left of
//	the interpreter and the host messages on standard output.

#include <cstdio>

#include <tk.h>

#include "entry_points.h"
#include "library_state.h"
#include "recording_backend.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_driver TEXT\n");
        return 2;
    }
    velhost::RecordingBackend host;
    host.graphics[7] = 0;   // the GUI is off: ~tk runs the shell
    cVel_Tk_Main(argv[1]);
    Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT);
    if (out != nullptr) Tcl_Flush(out);
    std::printf("shell returned: interpreter %s, main windows %d\n",
                veltcl::state().velInterp == nullptr ? "none" : "left", Tk_GetNumMainWindows());
    for (const auto &message : host.messages)
        std::printf("message %d: %s\n", message.level, message.text.c_str());
    return 0;
}
