// uidl_fixture_test.cpp --
//
//	Converts each UIDL fixture and compares the DURIZ Tcl file and the
//	error log with the expected files, byte for byte.

#include "uidl_test_support.h"

#include <gtest/gtest.h>

using namespace uidltest;

class FixtureTest : public testing::TestWithParam<const char *> {};

TEST_P(FixtureTest, OutputAndErrorLogAreExact)
{
    std::string name = GetParam();
    ScratchDir dir;
    writeFile(name + ".uidl", readFile(dataFile(name + ".uidl")));

    RunResult run = convert({"-E", "file", "-F", "error.log", "-f", name + ".uidl"});

    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(readFile(name + ".EUI"), readFile(dataFile(name + ".eui")));
    EXPECT_EQ(readFile("error.log"), readFile(dataFile(name + ".log")));
    EXPECT_EQ(run.output, readFile(dataFile(name + ".out")));
}

INSTANTIATE_TEST_SUITE_P(Uidl, FixtureTest,
                         testing::Values("menus", "dialogs", "errors", "eof_header", "eof_menu",
                                         "eof_dialog", "empty", "labels"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });
