// compiler.cpp --
//
//	The "compiler" package: compiler::compile turns a Tcl script file
//	into a precompiled script that tbcload runs, and
//	compiler::getBytecodeExtension names the file extension. The output
//	is written beside its final name and renamed over it only when
//	complete, so a failed compile never leaves a partial file (nor
//	truncates an input that is also the output).

#include "tclpro.h"

#include <new>
#include <string>

#include "tbc_writer.h"
#include "tcl_internals.h"

namespace {

// Compiler_Init provides the package under this version; the loader's version is spelled out
// separately in the text guardText writes.
const char kCompilerVersion[] = "1.7";
const char kContextKey[] = "compiler::context";
const char kDefaultLoaderError[] =
    "The TclPro ByteCode Loader is not available or does not support the correct version";

// Tcl calls this when it deletes the interpreter that holds the counters. ckfree must stay paired
// with the ckalloc in CompilerGetContext.
void freeContext(ClientData data, Tcl_Interp *)
{
    ckfree(data);
}

// Takes a freshly made message, which the interpreter's result then owns, so callers do not
// release it. A message that quotes the old result must be fully formatted before this call
// replaces it.
int fail(Tcl_Interp *interp, Tcl_Obj *message)
{
    Tcl_SetObjResult(interp, message);
    return TCL_ERROR;
}

// guardText --
//   The guard that makes a compiled file load our loader first; its message
//   is ::compiler::LoaderError when that is set.
std::string guardText(Tcl_Interp *interp)
{
    const char *message = Tcl_GetVar(interp, "::compiler::LoaderError", TCL_GLOBAL_ONLY);
    // catch gives 1 for an error. The guard then returns an error from the compiled file before
    // the tbcload::bceval command below it is reached. $err is left for Tcl to fill in when the
    // file is loaded.
    std::string text = "if {[catch {package require tbcload 1.7} err] == 1} {\n"
                       "    return -code error \"[info script]: ";
    text += message ? message : kDefaultLoaderError;
    text += " -- $err\"\n}\n";
    return text;
}

// compileText --
//   The text of a whole compiled file for the script `source`.
int compileText(Tcl_Interp *interp, Tcl_Obj *source, const char *preamble, std::string &out)
{
    // Compiling replaces an object's internal representation, so it is done on a private copy and
    // the caller's source object stays as it was read.
    Tcl_Obj *script = Tcl_DuplicateObj(source);
    Tcl_IncrRefCount(script);
    int result = TclSetByteCodeFromAny(interp, script, nullptr, nullptr);
    if (result == TCL_OK) {
        if (preamble) {
            // The preamble stands in front of the guard as plain text, so it runs even where the
            // loader turns out to be absent.
            out += preamble;
            out += "\n";
        }
        out += guardText(interp);
        out += "tbcload::bceval {\n";
        result = tbc::writeScriptImage(interp, script, *CompilerGetContext(interp), out);
        // The brace is added even after a failed image; Compiler_CompileFile drops the text unless
        // the result is TCL_OK.
        out += "}\n";
    }
    Tcl_DecrRefCount(script);
    return result;
}

// readFile --
//   Reads a whole file with the channel's default encoding.
int readFile(Tcl_Interp *interp, Tcl_Obj *path, Tcl_Obj *contents)
{
    Tcl_Channel chan = Tcl_FSOpenFileChannel(nullptr, path, "r", 0);
    // A count of -1 reads up to the end of the file, and the 0 replaces what the object held
    // instead of appending.
    if (!chan || Tcl_ReadChars(chan, contents, -1, 0) < 0) {
        // The message is built before the channel is closed, because closing may change the errno
        // that Tcl_PosixError reports.
        Tcl_Obj *msg = Tcl_ObjPrintf("couldn't read file \"%s\": %s", Tcl_GetString(path), Tcl_PosixError(interp));
        if (chan) Tcl_Close(nullptr, chan);
        return fail(interp, msg);
    }
    if (Tcl_Close(interp, chan) != TCL_OK) {
        return fail(interp, Tcl_ObjPrintf("couldn't read file \"%s\": %s", Tcl_GetString(path),
                                          Tcl_GetString(Tcl_GetObjResult(interp))));
    }
    return TCL_OK;
}

// copyPermissions --
//   Gives `to` the permission bits of `from` where the file system has
//   them (not on Windows).
void copyPermissions(Tcl_Obj *from, Tcl_Obj *to)
{
    Tcl_Obj *names = nullptr;
    // The attribute names depend on the file system, and a name's position in this array is the
    // index that the get and set calls take. A null array means there is nothing to copy.
    const char *const *strings = Tcl_FSFileAttrStrings(to, &names);
    if (!strings) return;
    for (int i = 0; strings[i]; ++i) {
        if (std::string(strings[i]) != "-permissions") continue;
        Tcl_Obj *value = nullptr;
        // Failures here are ignored: the output then keeps the mode it was created with, and the
        // compile still succeeds. The value arrives without a reference of its own, so it is held
        // across the set call and then released.
        if (Tcl_FSFileAttrsGet(nullptr, i, from, &value) == TCL_OK) {
            Tcl_IncrRefCount(value);
            Tcl_FSFileAttrsSet(nullptr, i, to, value);
            Tcl_DecrRefCount(value);
        }
        return;
    }
}

// writeFile --
//   Writes `text` to `path` through a temporary beside it, with the mode
//   bits of `modeFrom`.
int writeFile(Tcl_Interp *interp, Tcl_Obj *path, const std::string &text, Tcl_Obj *modeFrom)
{
    // The temporary for "app.tbc" is "app.tbc.part" in the same directory, which keeps the final
    // rename within one directory.
    Tcl_Obj *temp = Tcl_ObjPrintf("%s.part", Tcl_GetString(path));
    Tcl_IncrRefCount(temp);
    Tcl_Channel chan = Tcl_FSOpenFileChannel(nullptr, temp, "w", 0644);
    if (!chan) {
        Tcl_Obj *msg = Tcl_ObjPrintf("couldn't create output file \"%s\": %s", Tcl_GetString(path),
                                     Tcl_PosixError(interp));
        Tcl_DecrRefCount(temp);
        return fail(interp, msg);
    }
    // Fixed line ends and encoding make the written bytes independent of the platform and the
    // system encoding.
    Tcl_SetChannelOption(nullptr, chan, "-translation", "lf");
    Tcl_SetChannelOption(nullptr, chan, "-encoding", "utf-8");
    int written = Tcl_WriteChars(chan, text.data(), static_cast<int>(text.size()));
    Tcl_Obj *msg = nullptr;
    // Written characters may still sit in the channel's buffer, so the flush is needed to bring
    // out a disk error while errno still describes it.
    if (written < 0 || Tcl_Flush(chan) != TCL_OK) {
        msg = Tcl_ObjPrintf("error writing bytecode stream: %s", Tcl_PosixError(interp));
    }
    // The channel is closed whatever happened before, but a close error is reported only if no
    // earlier one was; the first failure is the useful one.
    if (Tcl_Close(interp, chan) != TCL_OK && !msg) {
        msg = Tcl_ObjPrintf("error closing bytecode stream: %s", Tcl_GetString(Tcl_GetObjResult(interp)));
    }
    // The mode is set before the rename, so the file never appears under its final name with the
    // wrong permissions.
    if (!msg) copyPermissions(modeFrom, temp);
    if (!msg && Tcl_FSRenameFile(temp, path) != TCL_OK) {
        msg = Tcl_ObjPrintf("couldn't create output file \"%s\": %s", Tcl_GetString(path), Tcl_PosixError(interp));
    }
    if (msg) Tcl_FSDeleteFile(temp);
    Tcl_DecrRefCount(temp);
    return msg ? fail(interp, msg) : TCL_OK;
}

// defaultOutput --
//   The default output name: the input's extension replaced by .tbc.
Tcl_Obj *defaultOutput(const char *input)
{
    // The extension is a pointer into the input itself, so the difference is the length of the
    // stem: for "app.tcl" it is 3, giving "app.tbc". A name without an extension just gets ".tbc"
    // added.
    const char *ext = TclGetExtension(input);
    std::string name = ext ? std::string(input, static_cast<std::size_t>(ext - input)) : std::string(input);
    name += ".tbc";
    return Tcl_NewStringObj(name.c_str(), static_cast<int>(name.size()));
}

} // namespace

extern "C" {

int Compiler_CompileFile(Tcl_Interp *interp, const char *inputFile, const char *outputFile,
                         const char *preamble)
{
    Tcl_Obj *input = Tcl_NewStringObj(inputFile, -1);
    Tcl_Obj *output = outputFile ? Tcl_NewStringObj(outputFile, -1) : defaultOutput(inputFile);
    Tcl_Obj *source = Tcl_NewObj();
    Tcl_IncrRefCount(input);
    Tcl_IncrRefCount(output);
    Tcl_IncrRefCount(source);
    std::string text;
    int result = readFile(interp, input, source);
    if (result == TCL_OK) {
        result = compileText(interp, source, preamble, text);
        if (result != TCL_OK) {
            Tcl_AppendObjToErrorInfo(interp, Tcl_ObjPrintf("\n    (file \"%s\")", inputFile));
        }
    }
    // The input has been read and closed by now, so the output may be the same file. It is passed
    // again as the source of the permission bits.
    if (result == TCL_OK) result = writeFile(interp, output, text, input);
    // Steps that succeeded may still have left something in the result; success promises an empty
    // one.
    if (result == TCL_OK) Tcl_ResetResult(interp);
    Tcl_DecrRefCount(source);
    Tcl_DecrRefCount(output);
    Tcl_DecrRefCount(input);
    return result;
}

int Compiler_CompileObj(Tcl_Interp *interp, Tcl_Obj *objPtr)
{
    if (Tcl_InterpDeleted(interp)) {
        return fail(interp, Tcl_NewStringObj("attempt to call compile in deleted interpreter", -1));
    }
    // The type must be checked first, since ptr1 points to a ByteCode only in an object of that
    // type. Ordinary bytecode is not taken as done: it falls through and is compiled afresh.
    if (objPtr->typePtr == Tcl_GetObjType("bytecode")) {
        const ByteCode *codePtr = static_cast<const ByteCode *>(objPtr->internalRep.twoPtrValue.ptr1);
        if (codePtr->flags & TCL_BYTECODE_PRECOMPILED) return TCL_OK;
    }
    return TclSetByteCodeFromAny(interp, objPtr, nullptr, nullptr);
}

int Compiler_CompileObjCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // Index of the input file name. "compile in.tcl out.tbc" has objc 3 and first 1, leaving two
    // names; "compile -preamble text in.tcl" has objc 4 and first 3, leaving one.
    int first = 1;
    const char *preamble = nullptr;
    if (objc > 1 && std::string(Tcl_GetString(objv[1])) == "-preamble") {
        if (objc == 2) return fail(interp, Tcl_NewStringObj("missing value for the -preamble flag", -1));
        preamble = Tcl_GetString(objv[2]);
        first = 3;
    }
    if (objc - first < 1 || objc - first > 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "?-preamble value? inputFileName ?outputFileName?");
        return TCL_ERROR;
    }
    Tcl_DString in, out;
    const char *input = Tcl_TranslateFileName(interp, Tcl_GetString(objv[first]), &in);
    if (!input) return TCL_ERROR;
    const char *output = nullptr;
    // Initialised by hand because, without an output name, no translation touches it, yet it is
    // freed at the end.
    Tcl_DStringInit(&out);
    if (objc - first == 2) {
        output = Tcl_TranslateFileName(interp, Tcl_GetString(objv[first + 1]), &out);
        // A failed translation leaves its own string free, so only the input's needs releasing.
        // Both strings back the translated names and must outlive the compile.
        if (!output) {
            Tcl_DStringFree(&in);
            return TCL_ERROR;
        }
    }
    int result = TCL_ERROR;
    // The caller is Tcl's C code, which a C++ exception must not cross. Running out of memory
    // while the text grows therefore becomes an ordinary Tcl error.
    try {
        result = Compiler_CompileFile(interp, input, output, preamble);
    } catch (const std::bad_alloc &) {
        fail(interp, Tcl_NewStringObj("not enough memory to compile the script", -1));
    }
    Tcl_DStringFree(&in);
    Tcl_DStringFree(&out);
    return result;
}

int Compiler_GetBytecodeExtensionObjCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, nullptr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(".tbc", -1));
    return TCL_OK;
}

const char *CompilerGetPackageName(void)
{
    return "compiler";
}

// The counters hang on the interpreter as associated data, so separate interpreters count
// separately. The pointer stays valid until the interpreter is deleted; callers must not free it.
CompilerContext *CompilerGetContext(Tcl_Interp *interp)
{
    CompilerContext *context = static_cast<CompilerContext *>(Tcl_GetAssocData(interp, kContextKey, nullptr));
    if (!context) {
        context = static_cast<CompilerContext *>(static_cast<void *>(ckalloc(sizeof(CompilerContext))));
        *context = CompilerContext{0, 0, 0, 0};
        Tcl_SetAssocData(interp, kContextKey, freeContext, context);
    }
    return context;
}

int CompilerInit(Tcl_Interp *interp)
{
    // Creating the qualified commands also creates the ::compiler namespace, so this has to come
    // before the namespace is looked up and its exports are set.
    if (!Tcl_CreateObjCommand(interp, "compiler::compile", Compiler_CompileObjCmd, nullptr, nullptr) ||
        !Tcl_CreateObjCommand(interp, "compiler::getBytecodeExtension", Compiler_GetBytecodeExtensionObjCmd,
                              nullptr, nullptr)) {
        return TCL_ERROR;
    }
    Tcl_Namespace *ns = Tcl_FindNamespace(interp, "::compiler", nullptr, 0);
    if (!ns || Tcl_Export(interp, ns, "compile", 0) != TCL_OK ||
        Tcl_Export(interp, ns, "getBytecodeExtension", 0) != TCL_OK) {
        return TCL_ERROR;
    }
    // A message that is already set is kept, so a script can choose its own before the package is
    // initialised; guardText reads the variable at each compile.
    if (!Tcl_GetVar(interp, "::compiler::LoaderError", TCL_GLOBAL_ONLY) &&
        !Tcl_SetVar(interp, "::compiler::LoaderError", kDefaultLoaderError, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG)) {
        return TCL_ERROR;
    }
    CompilerGetContext(interp);
    return TCL_OK;
}

int Compiler_Init(Tcl_Interp *interp)
{
    if (CompilerInit(interp) != TCL_OK) return TCL_ERROR;
    // Provided last, so the package is not announced before its commands and variable exist.
    return Tcl_PkgProvide(interp, CompilerGetPackageName(), kCompilerVersion);
}

} // extern "C"
