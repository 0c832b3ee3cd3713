// key_focus.cpp -- the keyboard focus for keys the host hands on, and the
// one-command evaluation the key deliveries use.

#include "key_focus.h"

namespace veltcl {

int evalWords(Tcl_Interp *interp, std::initializer_list<std::string> words)
{
    Tcl_Obj *objv[8] = {};   // the longest command here has six words
    int objc = 0;
    for (const std::string &word : words) {
        objv[objc] = Tcl_NewStringObj(word.data(), static_cast<int>(word.size()));
        Tcl_IncrRefCount(objv[objc]);
        ++objc;
    }
    int code = Tcl_EvalObjv(interp, objc, objv, TCL_EVAL_GLOBAL);
    for (int k = 0; k < objc; ++k) Tcl_DecrRefCount(objv[k]);
    return code;
}

namespace {

// inside --
//   True when path is window or one of its descendants.
bool inside(const std::string &path, const std::string &window)
{
    if (path == window) return true;
    if (window == ".") return !path.empty() && path[0] == '.';
    return path.compare(0, window.size() + 1, window + ".") == 0;
}

} // namespace

void claimFocus(Tcl_Interp *interp, const std::string &target)
{
    if (evalWords(interp, {"focus", "-displayof", target}) == TCL_OK &&
        inside(Tcl_GetStringResult(interp), target))
        return;
    evalWords(interp, {"focus", "-force", target});
}


} // namespace veltcl
