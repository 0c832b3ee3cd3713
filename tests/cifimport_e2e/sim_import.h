// sim_import.h --
//
//	A simulated host in a scratch working directory, installed as the
//	backend, for running ~CIFIN and ~CIMOD in-process and looking at the
//	model afterwards.

#ifndef CIF_E2E_SIM_IMPORT_H
#define CIF_E2E_SIM_IMPORT_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_sim.h"
#include "sim_host.h"

namespace cife2e {

class SimImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_.path());
        std::filesystem::copy(CIF_E2E_DATA, ".", std::filesystem::copy_options::recursive);
        previousBackend_ = velhost::setBackend(&host);
        host.run("/out,host_output,txt");
    }
    void TearDown() override
    {
        host.run("/out");
        velhost::setBackend(previousBackend_);
        std::filesystem::current_path(previous_);
    }

    std::vector<int> areasOf(const std::string &component) const
    {
        return host.geometry.componentNumbers(component, velsim::EntityType::Area);
    }
    // The z of every keypoint of a layer's component.
    std::vector<double> zOfLayer(const std::string &layer) const
    {
        std::vector<double> z;
        for (int n : host.geometry.componentNumbers("k_" + layer, velsim::EntityType::Keypoint))
            z.push_back(host.geometry.findKeypoint(n)->at.z);
        return z;
    }
    double areaOfLayer(const std::string &layer) const
    {
        double total = 0;
        for (int n : areasOf("a_" + layer)) total += host.geometry.areaOf(n);
        return total;
    }
    std::string output() { host.run("/out"); std::string text = simtest::readFile("host_output.txt"); host.run("/out,host_output,txt,,append"); return text; }

    simtest::ScratchDirectory scratch_;
    std::filesystem::path previous_;
    velsim::SimHost host{velsim::SimOptions{}};
    velhost::Backend *previousBackend_ = nullptr;
};

} // namespace cife2e

#endif
