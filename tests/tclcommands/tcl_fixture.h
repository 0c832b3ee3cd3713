// tcl_fixture.h --
//
//	A plain Tcl interpreter with the command tables, registered as the
//	library's interpreter, over a fresh recording backend. The library
//	state and the cursor timers are put back after every test.

#ifndef TCLCOMMANDS_TCL_FIXTURE_H
#define TCLCOMMANDS_TCL_FIXTURE_H

#include <gtest/gtest.h>
#include <tcl.h>

#include <string>

#include "command_tables.h"
#include "library_state.h"
#include "recording_backend.h"

class TclCommandsTest : public ::testing::Test {
protected:
    velhost::RecordingBackend host;
    Tcl_Interp *interp = nullptr;

    void SetUp() override
    {
        interp = Tcl_CreateInterp();
        ASSERT_EQ(veltcl::registerSubmitCommands(interp), TCL_OK);
        ASSERT_EQ(veltcl::registerQueryCommands(interp), TCL_OK);
        ASSERT_EQ(veltcl::registerFittedDataCommand(interp), TCL_OK);
        veltcl::state().velInterp = interp;
        host.clear();
    }

    void TearDown() override
    {
        veltcl::cancelCursorTimers();
        Tcl_DeleteInterp(interp);
        veltcl::state() = veltcl::LibraryState{};
    }

    // eval --
    //   Evaluates the script at global level; returns the completion code.
    int eval(const std::string &script)
    {
        return Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    }
    std::string result() const { return Tcl_GetStringResult(interp); }
    std::string variable(const char *name) const
    {
        const char *value = Tcl_GetVar(interp, name, TCL_GLOBAL_ONLY);
        return value ? value : "(unset)";
    }
    std::string errorCode() const { return variable("errorCode"); }
    // errorInfoStart --
    //   The first line of errorInfo, the part a command set itself.
    std::string errorInfoStart() const
    {
        std::string info = variable("errorInfo");
        return info.substr(0, info.find('\n'));
    }
};

#endif
