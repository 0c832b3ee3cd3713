// tclpro_fixture.h --
//
//	An interpreter with the bytecode loader and compiler packages, and
//	helpers to run scripts and images in it.

#ifndef TCLPRO_TEST_FIXTURE_H
#define TCLPRO_TEST_FIXTURE_H

#include <string>

#include <gtest/gtest.h>
#include <tcl.h>

namespace tbc_test {

class TclProTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // eval --
    //   Evaluates a script; its result text is in result().
    int eval(const std::string &script);
    // bceval, result, var --
    //   Runs tbcload::bceval on `image`.
    int bceval(const std::string &image);
    std::string result() const;
    std::string var(const char *name) const;

    Tcl_Interp *interp = nullptr;
};

// A scratch directory for one test, removed by the destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    std::string path(const std::string &name) const { return dir_ + "/" + name; }
    void write(const std::string &name, const std::string &text) const;
    std::string read(const std::string &name) const;

private:
    std::string dir_;
};

} // namespace tbc_test

#endif
