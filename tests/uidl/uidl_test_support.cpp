// uidl_test_support.cpp --
//
//	Helpers of the converter tests.

#include "uidl_test_support.h"

#include "uidl_convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace uidltest {

// Moves test data between files, the Tcl interpreter and the converter, handing results back as
// strings that outlive their source. An unreadable file yields an empty string, so a test cannot
// tell it from an empty one.
std::string readFile(const std::string &name)
{
    std::ifstream in(name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string &name, const std::string &text)
{
    // Binary mode keeps line endings and NUL bytes exactly as the test gave them.
    std::ofstream out(name, std::ios::binary);
    out << text;
}

bool fileExists(const std::string &name)
{
    return std::filesystem::exists(name);
}

std::string dataFile(const std::string &name)
{
    return std::string(UIDL_TEST_DATA) + "/" + name;
}

TclInterp::TclInterp() : interp_(Tcl_CreateInterp())
{
}

TclInterp::~TclInterp()
{
    Tcl_DeleteInterp(interp_);
}

std::string TclInterp::result() const
{
    return Tcl_GetStringResult(interp_);
}

std::string TclInterp::errorCode() const
{
    // The error code as a failing command leaves it for its caller.
    Tcl_Obj *options = Tcl_GetReturnOptions(interp_, TCL_ERROR);
    // A new Tcl object starts with no references, so each is held here until the lookup is
    // finished.
    Tcl_IncrRefCount(options);
    Tcl_Obj *key = Tcl_NewStringObj("-errorcode", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj *code = nullptr;
    Tcl_DictObjGet(nullptr, options, key, &code);
    // The value belongs to the options dictionary, so its text is copied before that is released.
    std::string text = code == nullptr ? "" : Tcl_GetString(code);
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(options);
    return text;
}

RunResult convert(const std::vector<std::string> &args, Tcl_Interp *interp)
{
    std::vector<const char *> argv{"vel_vozaviradav"};
    for (const std::string &arg : args) {
        // These pointers borrow from args, which outlives the call.
        argv.push_back(arg.c_str());
    }
    testing::internal::CaptureStdout();
    int code = uidl::uidl_convert(interp, static_cast<int>(argv.size()), argv.data());
    return RunResult{code, testing::internal::GetCapturedStdout()};
}

} // namespace uidltest
