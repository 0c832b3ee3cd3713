// command_support.cpp --
//
//	Result texts, error codes and text limits shared by the command tables.

#include "command_support.h"

#include <cstring>

namespace veltcl {

void setErrorCode(Tcl_Interp *interp, std::initializer_list<std::string_view> texts)
{
    Tcl_Obj *code = Tcl_NewListObj(0, nullptr);
    // List elements keep a text with blanks as one element of the code.
    for (std::string_view text : texts)
        Tcl_ListObjAppendElement(nullptr, code,
                                 Tcl_NewStringObj(text.data(), static_cast<int>(text.size())));
    // A new object has no references. Holding one here keeps it alive through both calls below,
    // whatever they release.
    Tcl_IncrRefCount(code);
    Tcl_SetObjErrorCode(interp, code);
    Tcl_SetVar2Ex(interp, "errorCode", nullptr, code, TCL_GLOBAL_ONLY);
    Tcl_DecrRefCount(code);
}

int setVerdict(Tcl_Interp *interp, int code, const char *first, const char *second,
               std::string_view text)
{
    // The text serves twice, as the last element of errorCode and as the result. errorCode is set
    // for any code, TCL_OK included.
    setErrorCode(interp, {first, second, text});
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.data(), static_cast<int>(text.size())));
    return code;
}

int failWithInfo(Tcl_Interp *interp, const char *info, const char *first, const char *second,
                 std::string_view text)
{
    // The reset must come first: it clears error information gathered so far, and Tcl_AddErrorInfo
    // starts a new trace from the current result, now empty.
    Tcl_ResetResult(interp);
    Tcl_AddErrorInfo(interp, info);
    return setVerdict(interp, TCL_ERROR, first, second, text);
}

int wrongArgs(Tcl_Interp *interp, const char *usage)
{
    std::string text = "wrong # args: should be \"";
    text += usage;
    text += '"';
    return setVerdict(interp, TCL_ERROR, "TCL", "ERROR", text);
}

std::string firstChars(const char *text, size_t limit)
{
    // The text needs no NUL within its first limit characters, but unlike in workingCopy it must
    // not be null.
    return std::string(text, strnlen(text, limit));
}

} // namespace veltcl
