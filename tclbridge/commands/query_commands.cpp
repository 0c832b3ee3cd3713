// query_commands.cpp --
//
//	The second command table of every interpreter: the data queries. The
//	small ones, the filter count and the working-plane inquiry, are here;
//	the others have sources of their own.

#include "command_support.h"
#include "command_tables.h"
#include "query_commands.h"

#include <velkor_api.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace veltcl {

namespace {

constexpr size_t kMaxFilterAccepted = 256;
constexpr size_t kMaxFilterPassed = 255;

void setDecimalResult(Tcl_Interp *interp, int value)
{
    char text[TCL_INTEGER_SPACE];
    std::snprintf(text, sizeof text, "%d", value);
    Tcl_SetResult(interp, text, TCL_VOLATILE);
}

// GetFilterCmd --
//   vel_getfilter filterType filterString: how many of the host's menu
//   items the filter lets through. The filter language is the host's.
int GetFilterCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc != 3) {
        const char first[] = "wrong # args: should be \"vel_getfilter filterType ";
        const char second[] = "filterString\"";
        Tcl_ResetResult(interp);
        setErrorCode(interp, {"TK", "ERROR", first, second});
        Tcl_AppendResult(interp, first, second, nullptr);
        return TCL_ERROR;
    }
    int type;
    if (Tcl_GetInt(interp, argv[1], &type) != TCL_OK) return TCL_ERROR;
    if (std::strlen(argv[2]) > kMaxFilterAccepted)
        return failWithInfo(interp, "exceeded 256 characters", "VELKOR", "ERROR",
                            "exceeded 256 characters in vel_getfilter call");
    std::string filter = firstChars(argv[2], kMaxFilterPassed);

    int count = 0;
    int status = cVelGetFilter(filter.c_str(), type, &count);
    if (status == 0) {
        setDecimalResult(interp, count);
        return TCL_OK;
    }
    if (status == 2)
        return failWithInfo(interp, "exceeded 3 levels of parends", "VELKOR", "ERROR",
                            "exceeded 3 levels of parends in vel_getfilter call");
    return failWithInfo(interp, "unknown error occurred", "VELKOR", "UNKNOWN",
                        "unknown error in vel_getfilter call");
}

// GetDataCmd --
//   vel_getdata n: the host's working-plane inquiry. Only inquiry 0 exists;
//   any other number fails.
int GetDataCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_getdata n");
    int which;
    if (Tcl_GetInt(interp, argv[1], &which) != TCL_OK) return TCL_ERROR;
    if (which != 0)
        return failWithInfo(interp, "unknown error occurred", "VELKOR", "UNKNOWN",
                            "unknown error in vel_getdata call");
    int key = 0;
    setDecimalResult(interp, WPINQR(&key));
    return TCL_OK;
}

const CommandEntry kQueryCommands[] = {
    {"vel_getdata", GetDataCmd},     {"vel_getfilter", GetFilterCmd},
    {"vel_getlist", GetListCmd},     {"vel_getvalue", GetValueCmd},
    {"vel_getvector", GetVectorCmd}, {"vel_evalexpr", EvalExprCmd},
};

} // namespace

int registerQueryCommands(Tcl_Interp *interp)
{
    createCommands(interp, kQueryCommands);
    return TCL_OK;
}

} // namespace veltcl
