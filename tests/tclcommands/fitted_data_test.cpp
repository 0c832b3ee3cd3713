// Tests of cft_getfitteddata.

#include "tcl_fixture.h"

#include <vector>

namespace {

using FittedDataTest = TclCommandsTest;

TEST_F(FittedDataTest, AnswersOneListPerColumn)
{
    // An experiment is a name with its points, one inner list per point. The command turns rows
    // into columns: the first values of the two points, 1 and 4, form the first list. Whole values
    // keep their ".0" because they are formatted as doubles.
    host.experiments = {{"uniaxial", {{1, 2, 3}, {4, 5, 6.5}}}};
    EXPECT_EQ(eval("cft_getfitteddata 2 1 uniaxial"), TCL_OK);
    EXPECT_EQ(result(), "{1.0 4.0} {2.0 5.0} {3.0 6.5}");
    std::vector<std::string> sequence;
    for (const auto &call : host.calls) sequence.push_back(call.function + " " + call.args);
    // The order is part of the check. The experiment names and the point count come first. Point 0
    // is then read twice, before point 1 is read once. Within each pair the size is asked before
    // the data, and the last argument is the point index, counted from zero.
    EXPECT_EQ(sequence, (std::vector<std::string>{
                            "MAT_GetNumExpNames 2",
                            "GetExperimentNameList_ 2,1",
                            "GetNumberOfExperimentalDataPoints_ 2,1",
                            "MAT_GetFittedExperimentalDataPointSize 2,uniaxial,1,0",
                            "GetFittedExperimentalDataPoint_ 2,uniaxial,1,0",
                            "MAT_GetFittedExperimentalDataPointSize 2,uniaxial,1,0",
                            "GetFittedExperimentalDataPoint_ 2,uniaxial,1,0",
                            "MAT_GetFittedExperimentalDataPointSize 2,uniaxial,1,1",
                            "GetFittedExperimentalDataPoint_ 2,uniaxial,1,1",
                        }));
}

TEST_F(FittedDataTest, KeepsTheColumnsOfTheFirstPoint)
{
    // The first point fixes the number of columns at two. The 5 of the second point is therefore
    // dropped, and the third point, having one value, leaves the second column one entry short.
    host.experiments = {{"e", {{1, 2}, {3, 4, 5}, {6}}}};
    EXPECT_EQ(eval("cft_getfitteddata 0 0 e"), TCL_OK);
    EXPECT_EQ(result(), "{1.0 3.0 6.0} {2.0 4.0}");
}

TEST_F(FittedDataTest, FailsWhenTheHostFails)
{
    host.experiments = {{"e", {{1}}}};
    // For these host functions 0 is the failure and 1 the success, unlike the command status.
    host.experimentStatus = 0;
    EXPECT_EQ(eval("cft_getfitteddata 0 0 e"), TCL_ERROR);
    EXPECT_EQ(result(), "");
    // With the status back at success, the experiment without points is the sole cause of the
    // second failure.
    host.experimentStatus = 1;
    host.experiments = {{"none", {}}};
    EXPECT_EQ(eval("cft_getfitteddata 0 0 none"), TCL_ERROR);
    EXPECT_EQ(result(), "");
}

TEST_F(FittedDataTest, RefusesBadArguments)
{
    // A wrong argument count leaves the result empty, while a bad integer leaves Tcl's conversion
    // message.
    EXPECT_EQ(eval("cft_getfitteddata 0 0"), TCL_ERROR);
    EXPECT_EQ(result(), "");
    EXPECT_EQ(eval("cft_getfitteddata 0 x e"), TCL_ERROR);
    EXPECT_EQ(result(), "expected integer but got \"x\"");
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
