// sim_test.cpp --
//
//	Precompiled scripts on the host's path: velkor-sim runs
//	`~tcl,source gui.tbc`, and `~eui` with the installation's GUI script
//	compiled, through the real plug-in; every interpreter the library
//	creates, plain and Tk, provides both packages.

#include <cstdlib>

#include "child_process.h"
#include "tclpro_fixture.h"

namespace {

using namespace tbc_test;

const char kGuiScript[] = "set ::veltclMenuStarted 1\n"
                         "proc guiGreeting {who} { return \"compiled gui greets $who\" }\n"
                         "puts \"gui ran, Tk [info exists ::vel_guiMode]\"\n";

class CompiledGui : public TclProTest {
protected:
    void SetUp() override
    {
        TclProTest::SetUp();
        dir.write("gui.tcl", kGuiScript);
        ASSERT_EQ(eval("file mkdir {" + dir.path("install/gui/scripts") + "}"), TCL_OK);
        // Given no second argument, the compiler writes gui.tbc beside the source, which the first
        // test then sources.
        ASSERT_EQ(eval("compiler::compile {" + dir.path("gui.tcl") + "}"), TCL_OK) << result();
        // The compiled script takes the .tcl name of the installation's GUI script, so `~eui`
        // meets compiled code under a source file's name.
        ASSERT_EQ(eval("compiler::compile {" + dir.path("gui.tcl") + "} {" +
                       dir.path("install/gui/scripts/velkor.tcl") + "}"),
                  TCL_OK)
            << result();
    }

    // Runs velkor-sim on `macro` in the scratch directory with its
    // installation; its output.
    std::string runSim(const std::string &macro, const char *options = "")
    {
        dir.write("run.mac", macro);
        // The cd lets the macro name gui.tbc without a path. A run that hangs is ended after 30
        // seconds with a nonzero status, and standard error joins the output, so an unexpected
        // message breaks the exact comparisons in the tests.
        std::string command = "cd '" + dir.path("") + "' && VELKOR182_DIR='" + dir.path("install") +
                              "' VELKOR_SYSDIR=linux timeout 30 '" VELKOR_SIM "' " + options +
                              " --plugins '" PLUGIN_DIR "' run.mac >out.txt 2>&1";
        status = veltcl_test::runCommand(command);
        return dir.read("out.txt");
    }

    ScratchDir dir;
    int status = -1;
};

// Prints "1.7 1.7" when both packages are there; if one is missing, package require fails and the
// expected line does not appear.
const char kVersions[] = "~tcl,puts \"[package require tbcload] [package require compiler]\"\n";

// The second macro line calls a procedure the first one defined, so the interpreter has to outlive
// a single command.
TEST_F(CompiledGui, SourcedThroughTheTclCommand)
{
    std::string out = runSim(std::string("~tcl,source gui.tbc\n~tcl,puts [guiGreeting you]\n") + kVersions);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "gui ran, Tk 0\ncompiled gui greets you\n1.7 1.7\n");
}

// Without --gui the variable ::vel_guiMode does not exist, so the script reports Tk 0.
TEST_F(CompiledGui, StartsTheMenuSystemWithoutTheHostGui)
{
    std::string out = runSim(std::string("~eui\n~tcl,puts [guiGreeting menu]\n") + kVersions);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "gui ran, Tk 0\ncompiled gui greets menu\n1.7 1.7\n");
}

TEST_F(CompiledGui, StartsTheMenuSystemInTk)
{
    if (!veltcl_test::haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    // winfo is a Tk command: the 1 on the last line shows that the main window exists in the
    // interpreter that ran the script.
    std::string out = runSim(std::string("~eui\n~tcl,puts [guiGreeting tk]\n") + kVersions +
                                 "~tcl,puts [winfo exists .]\n~tcl,exit\n",
                             "--gui");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "gui ran, Tk 1\ncompiled gui greets tk\n1.7 1.7\n1\n");
}

} // namespace
