// startup_test.cpp --
//
//	The start-up pieces that stand in for what Tcl 8.4 and TclPro gave:
//	the installation's own script library, and the "tbcload" and
//	"compiler" packages in every interpreter, with their failure
//	messages.

#include <cstdlib>

#include "bridge_fixture.h"
#include "tclpro.h"

namespace {

using namespace veltcl;
using veltcl_test::BridgeTest;
using veltcl_test::dataPath;

using StartupTest = BridgeTest;

// evalResult --
//   The result of a script in the live interpreter.
std::string evalResult(const char *script)
{
    Tcl_Interp *interp = state().velInterp;
    Tcl_Eval(interp, script);
    return Tcl_GetStringResult(interp);
}

TEST_F(StartupTest, PackagesLoadAndCheckWhatTheyAreGiven)
{
    cVel_Tcl_Eval("~tcl,set a 1");
    EXPECT_EQ(evalResult("package require tbcload"), "1.7");
    EXPECT_EQ(evalResult("package require compiler"), "1.7");
    EXPECT_EQ(evalResult("catch {tbcload::bceval \"TclPro ByteCode 9 0 1.7 8.4\\n\"} m; set m"),
              "unsupported bytecode version: 9");
    EXPECT_EQ(evalResult("catch {tbcload::bceval x}; set errorCode"), "TBCLOAD BADIMAGE");
    EXPECT_EQ(evalResult("catch {compiler::compile nonexist.tcl} m; set m"),
              "couldn't read file \"nonexist.tcl\": no such file or directory");
    // Registered as static packages, so a child interpreter can load them.
    EXPECT_EQ(evalResult("interp create child; load {} Tbcload child; "
                         "child eval {package present tbcload}"),
              "1.7");
}

// startWithConflictingPackage --
//   Starts the plain interpreter with the package already present in
//   another version, which makes its initializer fail: how the two failure
//   messages are reached. Returns the start-up's completion code; what it
//   printed is left in the variable `printed`.
int startWithConflictingPackage(const char *package)
{
    Tcl_Interp *interp = createInterp();
    Tcl_PkgProvide(interp, package, "0.1");
    testing::internal::CaptureStdout();
    int code = initTclInterp(interp);
    std::string printed = testing::internal::GetCapturedStdout();
    Tcl_SetVar(interp, "printed", printed.c_str(), TCL_GLOBAL_ONLY);
    return code;
}

TEST_F(StartupTest, FailingLoaderStopsTheStartUp)
{
    EXPECT_EQ(startWithConflictingPackage("tbcload"), TCL_ERROR);
    EXPECT_EQ(globalVar("printed"), "the Tbcload_Init gave an error\n");
    EXPECT_EQ(globalVar("libVelTclTk_version"), "<unset>");
}

TEST_F(StartupTest, FailingCompilerOnlyLosesTheCompiler)
{
    EXPECT_EQ(startWithConflictingPackage("compiler"), TCL_OK);
    EXPECT_EQ(globalVar("printed"), "the compiler_Init gave an error\n");
    EXPECT_EQ(globalVar("libVelTclTk_version"), "5.7");
}

TEST(InstallationLibrary, FoundBesideTheInstallationsTcl)
{
    std::string bin = dataPath("libtree/install/../commonfiles/Tcl/bin/linux");
    EXPECT_EQ(installationLibraryDir(bin + "/wish"), bin + "/../../lib/tcl" TCL_VERSION);
    EXPECT_EQ(installationLibraryDir(dataPath("install/../commonfiles/Tcl/bin/linux/wish")), "");
}

TEST_F(StartupTest, InstallationLibraryIsUsedWhenPresent)
{
    const char *userLibrary = std::getenv("TCL_LIBRARY");
    std::string saved = userLibrary == nullptr ? "" : userLibrary;
    unsetenv("TCL_LIBRARY");
    setenv("VELKOR182_DIR", dataPath("libtree/install").c_str(), 1);
    cVel_Tcl_Eval("~tcl,set a 1");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(globalVar("veltclInstallLibrary"), "1");
    EXPECT_EQ(evalResult("file tail [info nameofexecutable]"), "wish");
    if (userLibrary != nullptr) setenv("TCL_LIBRARY", saved.c_str(), 1);
}

TEST_F(StartupTest, TclsOwnLibraryServesAnInstallationWithoutOne)
{
    cVel_Tcl_Eval("~tcl,set a 1");
    EXPECT_EQ(globalVar("veltclInstallLibrary"), "<unset>");
    EXPECT_EQ(evalResult("file exists [file join [info library] init.tcl]"), "1");
}

} // namespace
