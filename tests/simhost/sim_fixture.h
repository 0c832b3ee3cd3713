// sim_fixture.h --
//
//	A simulated host installed as the backend for one test, with its output
//	collected, and a scratch working directory the test runs in.

#ifndef SIMHOST_TESTS_SIM_FIXTURE_H
#define SIMHOST_TESTS_SIM_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "run_sim.h"
#include "sim_host.h"

namespace simtest {

class SimFixture : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void TearDown() override { stop(); }

    // start --
    //   (Re)creates the host with these options; the test runs in a scratch
    //   working directory.
    void start(const velsim::SimOptions &options)
    {
        if (host) stop();
        host = std::make_unique<velsim::SimHost>(options);
        previousBackend_ = velhost::setBackend(host.get());
        restartOutput();
    }
    void stop()
    {
        host->flush();
        velhost::setBackend(previousBackend_);
        host.reset();
    }

    // output --
    //   Everything the host printed since the last call.
    std::string output()
    {
        host->flush();
        std::string text = readFile(outputPath());
        restartOutput();
        return text;
    }

    const std::filesystem::path &directory() const { return directory_; }

    std::unique_ptr<velsim::SimHost> host;

private:
    // outputPath --
    //   Host output goes to a file of the scratch directory, away from the
    //   test's own output.
    std::filesystem::path outputPath() const { return directory_ / "host-output.txt"; }
    void restartOutput()
    {
        std::string error;
        ASSERT_TRUE(host->redirectOutput(outputPath().string(), false, error)) << error;
    }

    velkor_test::ScratchDirectory scratch_{"simhost-"};
    const std::filesystem::path &directory_ = scratch_.path();
    velhost::Backend *previousBackend_ = nullptr;
};

} // namespace simtest

#endif
