// run_sim.h --
//
//	Runs velkor-sim as a subprocess in a scratch directory, with a given
//	standard input, and collects its standard output and exit status.

#ifndef VELKOR_TESTS_RUN_SIM_H
#define VELKOR_TESTS_RUN_SIM_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "scratch_directory.h"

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

// velkor-sim runs in a scratch directory of its own; the test stays where
// it is.
struct ScratchDirectory : velkor_test::ScratchDirectory {
    ScratchDirectory() : velkor_test::ScratchDirectory("velkor-sim-", false) {}
};

struct SimRun {
    int status = -1;
    std::string output;
    std::string errors;   // standard error (runSim only)
};

// Runs "velkor-sim ARGUMENTS < input" in directory. Arguments are written
// by the tests themselves and passed to the shell as they are (so they may
// redirect the output themselves).
inline SimRun runSim(const std::string &arguments, const std::string &input,
                     const std::filesystem::path &directory)
{
    writeFile(directory / ".stdin", input);
    std::string command = "cd '" + directory.string() + "' && '" VELKOR_SIM "' " + arguments + " < .stdin 2>.stderr";
    SimRun run;
    std::FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = readFile(directory / ".stderr");
    return run;
}

// One line typed at the terminal after a pause.
struct Typed {
    int pauseMs;
    std::string line;
};

// Runs velkor-sim on a terminal (a pseudo-terminal), typing the lines
// with their pauses, then ending the input; collects what the terminal
// showed (line ends as the terminal writes them, "\r\n").
inline SimRun runSimOnTerminal(const std::vector<std::string> &arguments, const std::vector<Typed> &typed,
                               const std::filesystem::path &directory)
{
    SimRun run;
    int terminal = -1;
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return run;
    if (child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        std::vector<char *> argv{const_cast<char *>(VELKOR_SIM)};
        for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(VELKOR_SIM, argv.data());
        _exit(127);
    }
    auto collect = [&](int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            struct pollfd ready = {terminal, POLLIN, 0};
            if (poll(&ready, 1, 10) <= 0) continue;
            char chunk[4096];
            ssize_t n = read(terminal, chunk, sizeof chunk);
            if (n <= 0) return;
            run.output.append(chunk, static_cast<size_t>(n));
        }
    };
    for (const Typed &line : typed) {
        collect(line.pauseMs);
        std::string text = line.line + "\n";
        if (write(terminal, text.data(), text.size()) < 0) break;
    }
    collect(200);
    char endOfInput = 4;   // ^D
    if (write(terminal, &endOfInput, 1) == 1) collect(300);
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace simtest

#endif
