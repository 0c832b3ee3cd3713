// tbcload.cpp --
//
//	The "tbcload" package: tbcload::bceval reads, verifies, builds and
//	runs a precompiled script image; tbcload::bcproc defines a procedure
//	from a precompiled body. The C entry points carry the TclPro names.

#include "tclpro.h"

#include <new>
#include <string>

#include "tbc_build.h"
#include "tbc_reader.h"
#include "tbc_verify.h"
#include "tcl_internals.h"

namespace {

// The guards of TclPro-era files ask for 1.3 to 1.6; one interpreter can
// hold only one version, so the loader stays in the 1.x line.
const char kTbcloadVersion[] = "1.7";

// Sets the result and an errorCode list of TBCLOAD and `code`, so a script can tell the causes
// apart by errorCode instead of by message text. The return value lets callers leave with a single
// statement.
int refuse(Tcl_Interp *interp, const std::string &message, const char *code)
{
    Tcl_SetObjResult(interp, Tcl_NewStringObj(message.c_str(), static_cast<int>(message.size())));
    Tcl_SetErrorCode(interp, "TBCLOAD", code, nullptr);
    return TCL_ERROR;
}

// Asks the running library, not the headers, for its version: Tcl 8.6 gives 8 * 10 + 6 = 86, the
// form readImage is handed.
tbc::TclRelease runningRelease()
{
    int major = 0, minor = 0;
    Tcl_GetVersion(&major, &minor, nullptr, nullptr);
    return major * 10 + minor;
}

// refuseInSafe --
//   Safe interpreters get the package but not the loading: the commands
//   say so.
int refuseInSafe(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    return refuse(interp, "precompiled scripts are not loaded in safe interpreters", "SAFE");
}

// Shared by the normal and the safe entry point, which differ just in the procedures they pass.
// The package is provided last, so a failed step never leaves it marked as present.
int createCommands(Tcl_Interp *interp, Tcl_ObjCmdProc *eval, Tcl_ObjCmdProc *proc)
{
    if (!Tcl_CreateObjCommand(interp, "tbcload::bceval", eval, nullptr, nullptr) ||
        !Tcl_CreateObjCommand(interp, "tbcload::bcproc", proc, nullptr, nullptr)) {
        return TCL_ERROR;
    }
    // Creating the qualified commands above also creates their namespace, so this lookup has to
    // follow them.
    Tcl_Namespace *ns = Tcl_FindNamespace(interp, "::tbcload", nullptr, 0);
    if (!ns || Tcl_Export(interp, ns, "bc*", 0) != TCL_OK) return TCL_ERROR;
    return Tcl_PkgProvide(interp, TbcloadGetPackageName(), kTbcloadVersion);
}

} // namespace

extern "C" {

// Takes the image through reading, verifying and building before anything runs; each stage fails
// with an errorCode of its own.
int Tbcload_EvalObjCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "bytestream");
        return TCL_ERROR;
    }
    int length = 0;
    const char *text = Tcl_GetStringFromObj(objv[1], &length);
    // An empty image counts as an empty script: success with an empty result.
    if (length == 0) {
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    Tcl_Obj *code = nullptr;
    // An exception must not unwind into Tcl's C frames, so running out of memory becomes a Tcl
    // error here. The image lives in this block and is released before the code runs.
    try {
        tbc::Image image;
        std::string error;
        if (!tbc::readImage(text, static_cast<std::size_t>(length), runningRelease(), image, error)) {
            return refuse(interp, error, "BADIMAGE");
        }
        if (!tbc::verifyImage(image, error)) return refuse(interp, error, "BADCODE");
        code = tbc::buildByteCode(interp, image.top, error);
        if (!code) return refuse(interp, error, "BUILD");
    } catch (const std::bad_alloc &) {
        return refuse(interp, "not enough memory to load the bytecode image", "MEMORY");
    }
    // The reference keeps the code alive while it runs. Flag 0 evaluates it in the caller's frame,
    // and the completion code goes back unchanged.
    Tcl_IncrRefCount(code);
    int result = Tcl_EvalObjEx(interp, code, 0);
    Tcl_DecrRefCount(code);
    return result;
}

// Leaves the definition to Tcl's own proc command after one check on precompiled bodies; other
// bodies and wrong argument counts go straight through.
int Tbcload_ProcObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const Tcl_ObjType *procBodyType = Tcl_GetObjType("procbody");
    if (objc == 4 && procBodyType && objv[3]->typePtr == procBodyType) {
        const Proc *procPtr = static_cast<const Proc *>(objv[3]->internalRep.twoPtrValue.ptr1);
        // Tcl's proc command adopts the Proc record inside the body instead of copying it, so a
        // second definition would make two commands share one record. An unused body has just its
        // object's reference and no command.
        if (procPtr->refCount != 1 || procPtr->cmdPtr) {
            return refuse(interp, "precompiled body of \"" + std::string(Tcl_GetString(objv[1])) +
                                      "\" is already used by another procedure", "REUSED");
        }
    }
    return Tcl_ProcObjCmd(clientData, interp, objc, objv);
}

int TbcloadInit(Tcl_Interp *interp)
{
    return createCommands(interp, Tbcload_EvalObjCmd, Tbcload_ProcObjCmd);
}

int Tbcload_Init(Tcl_Interp *interp)
{
    return TbcloadInit(interp);
}

// Loading the package succeeds in a safe interpreter; the refusal comes when either command is
// called.
int Tbcload_SafeInit(Tcl_Interp *interp)
{
    return createCommands(interp, refuseInSafe, refuseInSafe);
}

const char *TbcloadGetPackageName(void)
{
    return "tbcload";
}

const char *TbcloadGetPatchLevels(void)
{
    return kTbcloadVersion;
}

Tcl_Obj *ProcBodyNewObj(Proc *procPtr)
{
    return TclNewProcBodyObj(procPtr);
}

// Tcl 8.6 registers the procbody type itself, which leaves nothing to do here.
void ProcBodyRegisterTypes(void)
{
}

// Frees the record without looking at its reference count, so the caller must have dropped the
// last reference.
void ProcBodyCleanupProc(Proc *procPtr)
{
    TclProcCleanupProc(procPtr);
}

} // extern "C"
