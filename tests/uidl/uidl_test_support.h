// uidl_test_support.h --
//
//	Helpers of the converter tests: a scratch directory that the test
//	works in, file contents, and a converter run with captured output.

#ifndef UIDL_TEST_SUPPORT_H
#define UIDL_TEST_SUPPORT_H

#include <tcl.h>

#include "scratch_directory.h"

#include <string>
#include <vector>

namespace uidltest {

// The working directory of one test, removed when the test passed.
struct ScratchDir : velkor_test::ScratchDirectory {
    ScratchDir() : velkor_test::ScratchDirectory("uidl_test_") {}
};

// readFile, writeFile, fileExists --
//   A file's whole text (empty when it cannot be read); writeFile
//   replaces it; whether it exists.
std::string readFile(const std::string &name);
void writeFile(const std::string &name, const std::string &text);
bool fileExists(const std::string &name);

// dataFile --
//   The path of a fixture file of tests/data/uidl.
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

// convert --
//   Runs uidl_convert with "vel_vozaviradav" and args as its vector,
//   reporting failures to interp (none when null); its result and what
//   it printed.
RunResult convert(const std::vector<std::string> &args, Tcl_Interp *interp = nullptr);

} // namespace uidltest

#endif
