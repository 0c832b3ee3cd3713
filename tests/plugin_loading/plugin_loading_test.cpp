// velkor-sim loading plug-ins: a tilde word mapped to the test plug-in's
// export, its calls back into the host, a missing library and a missing
// export (each a host error, after which the session goes on), graphics
// key 7 with and without --gui, and the event service that outlives the
// input.

#include "run_sim.h"

namespace {

using simtest::runSim;
using simtest::ScratchDirectory;

const std::string kPluginDirectory = PLUGIN_DIRECTORY;

std::string withPlugin(const std::string &route, const std::string &options = "")
{
    return options + " --plugins '" + kPluginDirectory + "' --plugin '" + route + "'";
}

TEST(PluginLoading, RunsATildeCommandThatCallsBackIntoTheHost)
{
    ScratchDirectory scratch;
    simtest::SimRun run = runSim(withPlugin("~TEST=libtestplugin.so:testplugin_entry"),
                                 "~test,A = 5\n*stat,A\n~TEST,frobnicate\n", scratch.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "testplugin: ~test,A = 5\n"
                          " PARAMETER A = 5\n"
                          "testplugin: status 0\n"
                          " *** NOTE ***\ntestplugin: done\n"
                          " A                                 5                         SCALAR\n"
                          "testplugin: ~TEST,frobnicate\n"
                          " *** WARNING ***\nFROBNICATE is not a recognized command; the line is ignored.\n"
                          "testplugin: status 2\n"
                          " *** NOTE ***\ntestplugin: done\n");
}

// A plug-in that reads standard input itself finds the next line there,
// not a piece the host had already read ahead.
TEST(PluginLoading, LeavesUnreadStandardInputToThePlugin)
{
    ScratchDirectory scratch;
    simtest::SimRun run = runSim(withPlugin("~READ=libtestplugin.so:testplugin_readline"),
                                 "~read\nthis line is for the plug-in\n/com,host again\n", scratch.path());
    EXPECT_EQ(run.output, "testplugin: read this line is for the plug-in\nhost again\n");
}

struct MissingCase {
    const char *route;
    const char *line;
    std::string message;
};

TEST(PluginLoading, ReportsAMissingLibraryOrExportAndGoesOn)
{
    const MissingCase cases[] = {
        {"~NOLIB=libnothere.so:entry", "~nolib,1",
         "Cannot load the plug-in library " + kPluginDirectory + "/libnothere.so for ~NOLIB: "},
        {"~NOEXP=libtestplugin.so:no_such_entry", "~noexp",
         "The plug-in library " + kPluginDirectory + "/libtestplugin.so has no entry point no_such_entry: "},
    };
    for (const MissingCase &c : cases) {
        ScratchDirectory scratch;
        simtest::SimRun run = runSim(withPlugin(c.route), std::string(c.line) + "\n/com,still here\n", scratch.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output.rfind(" *** ERROR ***\n" + c.message, 0), 0u) << run.output;
        EXPECT_NE(run.output.find("\nstill here\n"), std::string::npos) << run.output;
    }
}

TEST(PluginLoading, FindsTheBuiltInPluginsInThePluginDirectory)
{
    ScratchDirectory scratch;
    simtest::SimRun run = runSim("--plugins '" + scratch.path().string() + "'", "~CIFIN,chip,cif\n", scratch.path());
    EXPECT_EQ(run.output.rfind(" *** ERROR ***\nCannot load the plug-in library " + scratch.path().string() +
                                   "/liblayoutimport.so for ~CIFIN: ",
                               0),
              0u)
        << run.output;
}

TEST(PluginLoading, ReadsGraphicsKeySevenFromTheGuiOption)
{
    ScratchDirectory scratch;
    std::string route = "~KEYS=libtestplugin.so:testplugin_keys";
    EXPECT_EQ(runSim(withPlugin(route, "--gui"), "~keys\n", scratch.path()).output, "testplugin: key 7 reads 1\n");
    EXPECT_EQ(runSim(withPlugin(route), "~keys\n", scratch.path()).output, "testplugin: key 7 reads 0\n");
}

// The plug-in's service withdraws itself after five calls; velkor-sim keeps
// calling it after the input has ended until it does.
TEST(PluginLoading, ServicesAnEmbeddedInterpreterUntilItEnds)
{
    ScratchDirectory scratch;
    simtest::SimRun run = runSim(withPlugin("~SERVE=libtestplugin.so:testplugin_service", "--gui"), "~serve\n",
                                 scratch.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "testplugin: serviced 5 times\n");
}

} // namespace

namespace {

// While nothing has been typed the host keeps servicing the plug-in.
TEST(PluginLoading, ServicesEventsWhileWaitingForInput)
{
    simtest::ScratchDirectory scratch;
    std::vector<std::string> arguments{"--gui", "--plugins", kPluginDirectory, "--plugin",
                                       "~SERVE=libtestplugin.so:testplugin_service"};
    simtest::SimRun run =
        simtest::runSimOnTerminal(arguments, {{200, "~serve"}, {600, "/com,typed later"}}, scratch.path());
    size_t serviced = run.output.find("testplugin: serviced 5 times");
    size_t typed = run.output.find("typed later\r\n");
    ASSERT_NE(serviced, std::string::npos) << run.output;
    ASSERT_NE(typed, std::string::npos) << run.output;
    EXPECT_LT(serviced, typed);
}

} // namespace
