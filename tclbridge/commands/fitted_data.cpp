// fitted_data.cpp --
//
//	cft_getfitteddata: the fitted experimental data of the host's material
//	curve fitting, as a list of columns; column i holds value i of every
//	data point, in point order.

#include "command_tables.h"

#include <velkor_api.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace veltcl {

namespace {

// fetchExperimentNames --
//   The host expects the experiment names to be fetched before the data;
//   they are not used otherwise. Returns false when the host fails.
bool fetchExperimentNames(int set)
{
    int longest = 0;
    int count = 0;
    if (MAT_GetNumExpNames(set, &longest, &count) == 0) return false;
    count = std::max(count, 0);
    std::vector<std::string> names(static_cast<size_t>(count),
                                   std::string(static_cast<size_t>(std::max(longest, 0)) + 1, '\0'));
    std::vector<char *> pointers;
    for (std::string &name : names) pointers.push_back(name.data());
    return GetExperimentNameList_(set, pointers.data(), count) != 0;
}

// fetchPoint --
//   Fetches the values of one point into values, sized as the host asks.
//   Returns false when the host fails.
bool fetchPoint(int set, const char *name, int curve, int point, std::vector<double> &values)
{
    int size = MAT_GetFittedExperimentalDataPointSize(set, name, curve, point);
    values.assign(static_cast<size_t>(std::max(size, 1)), 0.0);
    int count = 0;
    if (GetFittedExperimentalDataPoint_(set, name, curve, point, values.data(), &count) == 0)
        return false;
    values.resize(static_cast<size_t>(std::clamp(count, 0, static_cast<int>(values.size()))));
    return true;
}

// collectColumns --
//   Builds the column lists; false when the host fails. The number of
//   columns is that of point 0: values of a longer point beyond it are
//   dropped, a shorter point leaves the columns it lacks shorter.
bool collectColumns(int set, int curve, const char *name, std::vector<Tcl_Obj *> &columns)
{
    if (!fetchExperimentNames(set)) return false;
    int points = 0;
    if (GetNumberOfExperimentalDataPoints_(set, curve, &points) == 0) return false;
    std::vector<double> values;
    if (!fetchPoint(set, name, curve, 0, values)) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        columns.push_back(Tcl_NewListObj(0, nullptr));
        Tcl_IncrRefCount(columns.back());
    }
    for (int point = 0; point < points; ++point) {
        if (!fetchPoint(set, name, curve, point, values)) return false;
        for (size_t i = 0; i < std::min(values.size(), columns.size()); ++i)
            Tcl_ListObjAppendElement(nullptr, columns[i], Tcl_NewDoubleObj(values[i]));
    }
    return true;
}

// FittedDataCmd --
//   cft_getfitteddata set curve name
int FittedDataCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Tcl_ResetResult(interp);
    if (objc != 4) return TCL_ERROR;
    int set, curve;
    if (Tcl_GetIntFromObj(interp, objv[1], &set) != TCL_OK) return TCL_ERROR;
    if (Tcl_GetIntFromObj(interp, objv[2], &curve) != TCL_OK) return TCL_ERROR;
    const char *name = Tcl_GetString(objv[3]);

    std::vector<Tcl_Obj *> columns;
    bool collected;
    try {
        collected = collectColumns(set, curve, name, columns);
    } catch (const std::bad_alloc &) {
        collected = false;   // sizes from the host beyond any memory
    }
    if (collected)
        Tcl_SetObjResult(interp, Tcl_NewListObj(static_cast<int>(columns.size()), columns.data()));
    for (Tcl_Obj *column : columns) Tcl_DecrRefCount(column);
    return collected ? TCL_OK : TCL_ERROR;
}

} // namespace

int registerFittedDataCommand(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "cft_getfitteddata", FittedDataCmd, nullptr, nullptr);
    return TCL_OK;
}

} // namespace veltcl
