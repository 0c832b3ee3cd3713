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
inline const char *const kConnectionVariables[] = {
    "DEBUG", "VELKOR182_DIR", "VELKOR_DIR", "VELKOR_SYSDIR", "VELKOR71_DIR", "SAT_EXEC_DIR",
    "PARA_EXEC_DIR", "PROE_START_CMD182", "UGII_BASE_DIR", "UGII_ROOT_DIR", "VELCONUG_EXE_DIR",
    "VEL_CATDefaultEnvironment", "CNEXTOUTPUT", "WINDIR", "TEST_SEEN_BATCH", "TEST_UG_INSPECT",
    "TEST_EXIT", "TEST_RESULT"};

// The CAD systems, as the tests install their translators.
enum class CadSystem { catiaV4, catiaV5, acis, parasolid, pro, ideas, nx };

// readFile, writeFile --
//   The whole text of a file (empty when it cannot be read); writeFile
//   replaces a file's text, creating its directories.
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

// recordedValues, recordedArguments, recordedPrograms, recorded --
//   What the test translator recorded of its last runs in
//   translator.record: the values of a key, the arguments, the programs
//   started, and the first value of one variable ("(none)" when not
//   recorded).
inline std::vector<std::string> recordedValues(const std::string &key)
{
    std::vector<std::string> values;
    std::stringstream lines(readFile("translator.record"));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(key + "=", 0) == 0) values.push_back(line.substr(key.size() + 1));
    return values;
}

inline std::vector<std::string> recordedArguments() { return recordedValues("arg"); }
inline std::vector<std::string> recordedPrograms() { return recordedValues("program"); }

inline std::string recorded(const std::string &name)
{
    std::vector<std::string> values = recordedValues(name);
    return values.empty() ? "(none)" : values.front();
}

// windowsStyle --
//   The path as the host's users on Windows write it.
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
        for (const char *name : kConnectionVariables) ::unsetenv(name);
        const char *path = std::getenv("PATH");
        path_ = path ? path : "";
        setBatchMode(false);
    }
    void TearDown() override
    {
        ::setenv("PATH", path_.c_str(), 1);
    }

    // setBatchMode, setValue --
    //   Set what the recording host answers to the batch-mode query and to
    //   the query of an item.
    void setBatchMode(bool batch)
    {
        host.values["PARM,_ZRD,VALUE"] = {0, 1, batch ? 0.0 : 1.0, ""};
    }
    void setValue(const std::string &item, double number) { host.values[item] = {0, 1, number, ""}; }

    // installTranslator --
    //   Copies the test translator into `directory` under the name
    //   `executable`, creating the directory.
    void installTranslator(const fs::path &directory, const std::string &executable)
    {
        fs::create_directories(directory);
        fs::copy_file(TEST_TRANSLATOR_PATH, directory / executable,
                      fs::copy_options::overwrite_existing);
    }

    // installSystem, installEverySystem --
    //   Install the test translator where the system's launcher finds it,
    //   setting the variables that lead there: the CATIA ones below
    //   VELKOR182_DIR's parent, ACIS and Parasolid in their fallback
    //   directories, Pro/ENGINEER on the PATH, I-DEAS below VELKOR71_DIR,
    //   NX (version 11) below UGII_BASE_DIR and VELKOR182_DIR.
    //   VELKOR_SYSDIR is "linux".
    void installSystem(CadSystem system)
    {
        ::setenv("VELKOR182_DIR", (work_ / "inst/v182x").c_str(), 1);
        ::setenv("VELKOR_SYSDIR", "linux", 1);
        switch (system) {
        case CadSystem::catiaV4:
        case CadSystem::catiaV5:
            installTranslator(work_ / "inst/commonfiles/CAD/Spatial/iop/NT_VC11_64_DLL/code/bin",
                              system == CadSystem::catiaV4 ? "vcncatia.exe" : "vcncatia5.exe");
            break;
        case CadSystem::acis:
            installTranslator(work_ / "sat", "vcnsat.exe");
            ::setenv("SAT_EXEC_DIR", (work_ / "sat").c_str(), 1);
            break;
        case CadSystem::parasolid:
            installTranslator(work_ / "para", "vcnpara.exe");
            ::setenv("PARA_EXEC_DIR", (work_ / "para").c_str(), 1);
            break;
        case CadSystem::pro:
            installTranslator(work_ / "pro", "parametric1");
            ::setenv("PATH", (work_ / "pro").c_str(), 1);
            break;
        case CadSystem::ideas:
            installTranslator(work_ / "v71/vcn/bin/sdrc8/linux", "vcnIdeas.cmd");
            ::setenv("VELKOR71_DIR", (work_ / "v71").c_str(), 1);
            fs::create_directories(work_ / "models");
            break;
        case CadSystem::nx:
            installTranslator(work_ / "nx/ugii", "ug_inspect");
            installTranslator(work_ / "inst/v182x/vcn/bin/ug/linux", "velconug");
            ::setenv("UGII_BASE_DIR", (work_ / "nx").c_str(), 1);
            ::setenv("TEST_UG_INSPECT", "NX 11.0", 1);
            break;
        }
    }
    void installEverySystem()
    {
        for (CadSystem system : {CadSystem::catiaV4, CadSystem::catiaV5, CadSystem::acis,
                                 CadSystem::parasolid, CadSystem::pro, CadSystem::ideas,
                                 CadSystem::nx})
            installSystem(system);
    }

    // watchBatch, seenBatch --
    //   Make the test translator copy the batch file `name` while it runs;
    //   the copy's text.
    void watchBatch(const char *name) { ::setenv("TEST_SEEN_BATCH", name, 1); }
    std::string seenBatch(const std::string &name) const { return readFile(name + ".seen"); }

    // workFiles --
    //   The files the working directory holds, sorted, one per line.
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
