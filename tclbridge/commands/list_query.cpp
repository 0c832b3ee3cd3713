// list_query.cpp --
//
//	vel_getlist: a named list of the host (components, parameters and the
//	like) as a flat Tcl list of 2 x count texts. The host is asked twice:
//	first for the size of the buffer it needs, then to fill it.

#include "command_support.h"
#include "query_commands.h"

#include <velkor_api.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace veltcl {

namespace {

constexpr size_t kMaxItem = 255;
constexpr size_t kMaxElement = 255;

const char kSizeWasZero[] = "An internal error has occured, the list size returned";
const char kWasZero[] = "was zero\n";
const char kIncorrectSize[] = "incorrect for vel_getlist";
// The first text of an inconsistent size, from the size query and from the fill.
const char kSizeWasAsked[] = "An internal error has occured, the list size was ";
const char kSizeWasFilled[] = "An internal error has occured, the list size was";

// listFailure --
//   Leaves the failure for a host return of 0 (only the size query has it),
//   1 (no such list) or 2 (inconsistent size); any other return fails with
//   an empty result. The texts of a failure are its result, joined, and the
//   error code's elements after "VELKOR" and "ERROR".
int listFailure(Tcl_Interp *interp, const std::string &item, int status, const char *sizeWas)
{
    Tcl_ResetResult(interp);
    switch (status) {
    case 0:
        setErrorCode(interp, {"VELKOR", "ERROR", kSizeWasZero, kWasZero});
        Tcl_AppendResult(interp, kSizeWasZero, kWasZero, nullptr);
        break;
    case 1:
        setErrorCode(interp, {"VELKOR", "ERROR", "The vel_getlist item \"", item,
                              "\" is not available\n"});
        Tcl_AppendResult(interp, "The vel_getlist item \"", item.c_str(), "\" is not available\n",
                         nullptr);
        break;
    case 2:
        setErrorCode(interp, {"VELKOR", "ERROR", sizeWas, kIncorrectSize});
        Tcl_AppendResult(interp, sizeWas, kIncorrectSize, nullptr);
        break;
    default:
        break;
    }
    return TCL_ERROR;
}

// trimmedElement --
//   One element as the result takes it: at most 255 characters, without
//   its trailing blanks.
std::string trimmedElement(const char *text, size_t length)
{
    std::string element(text, std::min(length, kMaxElement));
    element.erase(element.find_last_not_of(' ') + 1);
    return element;
}

} // namespace

// GetListCmd --
//   vel_getlist item
int GetListCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_getlist item");
    std::string item = firstChars(argv[1], kMaxItem);

    int count = 0;
    int needed = cVelGetList(item.c_str(), &count, nullptr, 0);
    if (needed >= 0)
        return listFailure(interp, item, needed, kSizeWasAsked);
    int size = needed == INT_MIN ? INT_MAX : -needed;

    // One byte more than the host fills ends the last text in any case.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]());
    if (!buffer) return listFailure(interp, item, 2, kSizeWasFilled);
    int filled = cVelGetList(item.c_str(), &count, buffer.get(), size);
    if (filled > 0) return listFailure(interp, item, filled, kSizeWasFilled);

    Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
    const char *at = buffer.get();
    const char *end = at + size;
    for (long long k = 0; k < 2LL * count && at < end; ++k) {
        size_t length = strnlen(at, static_cast<size_t>(end - at));
        std::string element = trimmedElement(at, length);
        Tcl_ListObjAppendElement(nullptr, list,
                                 Tcl_NewStringObj(element.data(), static_cast<int>(element.size())));
        at += length + 1;
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

} // namespace veltcl
