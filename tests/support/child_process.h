// child_process.h --
//
//	Running a program of the tests in a child process through the shell,
//	for the cases that need their own standard input or the plug-in
//	loaded by the stand-in host.

#ifndef VELTCL_TEST_CHILD_PROCESS_H
#define VELTCL_TEST_CHILD_PROCESS_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace veltcl_test {

// haveDisplay --
//   True when an X display is set; Tk tests skip without one.
inline bool haveDisplay()
{
    const char *display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

// readFile --
//   The whole content of a file; empty when it cannot be read.
inline std::string readFile(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// runCommand --
//   Runs a shell command line; returns its exit status, -1 when it did not
//   exit normally.
inline int runCommand(const std::string &command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace veltcl_test

#endif
