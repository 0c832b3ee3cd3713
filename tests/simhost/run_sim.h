// run_sim.h --
//
//	Runs velkor-sim as a subprocess in a scratch directory, with a given
//	standard input, and collects its standard output and exit status.

#ifndef SIMHOST_TESTS_RUN_SIM_H
#define SIMHOST_TESTS_RUN_SIM_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace simtest {

inline std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct ScratchDirectory {
    ScratchDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkor-sim-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

struct SimRun {
    int status = -1;
    std::string output;
};

// Runs "velkor-sim ARGUMENTS < input" in directory. Arguments are written
// by the tests themselves and passed to the shell as they are.
inline SimRun runSim(const std::string &arguments, const std::string &input,
                     const std::filesystem::path &directory)
{
    writeFile(directory / ".stdin", input);
    std::string command = "cd '" + directory.string() + "' && '" VELKOR_SIM "' " + arguments + " < .stdin 2>/dev/null";
    SimRun run;
    std::FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace simtest

#endif
