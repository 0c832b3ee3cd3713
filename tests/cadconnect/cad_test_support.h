// cad_test_support.h -- the working directory, environment and recording
// host that every CAD connection test starts from.

#ifndef CAD_TEST_SUPPORT_H
#define CAD_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "recording_backend.h"
#include "scratch_directory.h"

namespace cadtest {

namespace fs = std::filesystem;

// Every variable the connection and the test translator read; each test
// sets the ones it needs.
inline const char *const connectionVariables[] = {
    "DEBUG", "VELKOR182_DIR", "VELKOR_DIR", "VELKOR_SYSDIR", "VELKOR71_DIR", "SAT_EXEC_DIR",
    "PARA_EXEC_DIR", "PROE_START_CMD182", "UGII_BASE_DIR", "UGII_ROOT_DIR", "VELCONUG_EXE_DIR",
    "VEL_CATDefaultEnvironment", "CNEXTOUTPUT", "WINDIR", "TEST_SEEN_BATCH", "TEST_UG_INSPECT",
    "TEST_EXIT"};

inline std::string readFile(const fs::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream(path) << text;
}

// What the test translator recorded of its last runs: its arguments, and
// the value of one variable ("(none)" when not recorded).
inline std::vector<std::string> recordedArguments()
{
    std::vector<std::string> arguments;
    std::stringstream lines(readFile("translator.record"));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("arg=", 0) == 0) arguments.push_back(line.substr(4));
    return arguments;
}

inline std::string recorded(const std::string &name)
{
    std::stringstream lines(readFile("translator.record"));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    return "(none)";
}

// A path as the host's users on Windows write it.
inline std::string windowsStyle(std::string path)
{
    for (char &c : path)
        if (c == '/') c = '\\';
    return path;
}

// A fresh working directory, a clean environment (PATH kept, so that the
// runner finds programs named without a directory) and a recording host
// outside batch mode with an empty database.
class CadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : connectionVariables) ::unsetenv(name);
        const char *path = std::getenv("PATH");
        path_ = path ? path : "";
        setBatchMode(false);
    }
    void TearDown() override
    {
        ::setenv("PATH", path_.c_str(), 1);
    }

    void setBatchMode(bool batch)
    {
        host.values["PARM,_ZRD,VALUE"] = {0, 1, batch ? 0.0 : 1.0, ""};
    }
    void setValue(const std::string &item, double number) { host.values[item] = {0, 1, number, ""}; }

    // Puts the test translator at `path` under the name of `executable`.
    void installTranslator(const fs::path &directory, const std::string &executable)
    {
        fs::create_directories(directory);
        fs::copy_file(TEST_TRANSLATOR_PATH, directory / executable,
                      fs::copy_options::overwrite_existing);
    }

    // The test translator copies the batch file while it runs.
    void watchBatch(const char *name) { ::setenv("TEST_SEEN_BATCH", name, 1); }
    std::string seenBatch(const std::string &name) const { return readFile(name + ".seen"); }

    // The files the working directory holds, sorted, one per line.
    std::string workFiles() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(work_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string list;
        for (const std::string &name : names) list += name + "\n";
        return list;
    }

    velhost::RecordingBackend host;
    velkor_test::ScratchDirectory scratch_{"cadconnect_"};
    const fs::path &work_ = scratch_.path();
    std::string path_;
};

} // namespace cadtest

#endif
