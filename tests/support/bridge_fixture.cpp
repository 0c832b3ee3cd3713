// bridge_fixture.cpp -- the shared fixture of the bridge tests.

#include "bridge_fixture.h"

#include <cstdlib>

namespace veltcl_test {

std::string dataPath(const std::string &relative)
{
    return std::string(VELKOR_TEST_DATA) + "/tclbridge/" + relative;
}

void BridgeTest::SetUp()
{
    // The overwrite flag 1 puts both variables back for each test, even after an earlier test in
    // the same process has unset or redirected them.
    setenv("VELKOR182_DIR", dataPath("install").c_str(), 1);
    setenv("VELKOR_SYSDIR", "linux", 1);
    setGui(false);
}

void BridgeTest::TearDown()
{
    veltcl::shutdownInterp();
}

std::string BridgeTest::globalVar(const char *name)
{
    Tcl_Interp *interp = veltcl::state().velInterp;
    // A missing interpreter and a missing variable both give "<unset>", so tests can ask after a
    // shutdown too.
    const char *value = interp == nullptr ? nullptr : Tcl_GetVar(interp, name, TCL_GLOBAL_ONLY);
    return value == nullptr ? "<unset>" : value;
}

void BridgeTest::setGui(bool on)
{
    host.graphics[7] = on ? 1 : 0;
    host.graphics[19] = 0;
}

} // namespace veltcl_test
