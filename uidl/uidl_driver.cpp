// uidl_driver.cpp --
//
//	Driver of the UIDL converter (being written: converts nothing yet).

#include "uidl_convert.h"

#include <cstring>

int uidl_convert(int, const char *[])
{
    return 0;
}

int vozaviradavCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    static const char tooLong[] = "vel_vozaviradav maximum characters exceeded";
    size_t length = 0;
    for (int i = 1; i < argc; i++) {
        length += std::strlen(argv[i]) + 1;
        if (length > 255) {
            Tcl_SetResult(interp, const_cast<char *>(tooLong), TCL_STATIC);
            Tcl_SetErrorCode(interp, "TCL", "ERROR", tooLong, nullptr);
            return TCL_ERROR;
        }
    }
    return uidl_convert(argc, argv) == 0 ? TCL_OK : TCL_ERROR;
}
