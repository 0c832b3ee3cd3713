// uidl_test_support.h --
//
//	Helpers of the converter tests: a scratch directory that the test
//	works in, file contents, and a converter run with captured output.

#ifndef UIDL_TEST_SUPPORT_H
#define UIDL_TEST_SUPPORT_H

#include <tcl.h>

#include <string>
#include <vector>

namespace uidltest {

// A fresh directory that is the working directory while it lives.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

std::string readFile(const std::string &name);
void writeFile(const std::string &name, const std::string &text);
bool fileExists(const std::string &name);

// A fixture file of tests/data/uidl.
std::string dataFile(const std::string &name);

// A Tcl interpreter that takes the converter's failure reports.
class TclInterp {
public:
    TclInterp();
    ~TclInterp();
    TclInterp(const TclInterp &) = delete;
    TclInterp &operator=(const TclInterp &) = delete;
    Tcl_Interp *get() const { return interp_; }
    std::string result() const;
    std::string errorCode() const;

private:
    Tcl_Interp *interp_;
};

struct RunResult {
    int code;             // uidl_convert's result
    std::string output;   // what it printed to standard output
};

// Runs uidl_convert with "vel_vozaviradav" and args as its vector,
// reporting failures to interp (none when null).
RunResult convert(const std::vector<std::string> &args, Tcl_Interp *interp = nullptr);

} // namespace uidltest

#endif
