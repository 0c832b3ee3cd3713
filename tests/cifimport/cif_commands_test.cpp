// Tests of ~CIFIN and ~CIMOD against the recording backend: what they
// refuse, the files they name, and the host commands they send.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cif_commands.h"
#include "host_requests.h"
#include "import_state.h"
#include "case_name.h"
#include "recording_backend.h"
#include "scratch_directory.h"

namespace cifimport {
namespace {

namespace fs = std::filesystem;
using Value = velhost::RecordingBackend::Value;

// The second member marks the kind of value: 1 here with the number in the third member, 2 in
// text() with the string in the fourth.
Value number(double value) { return {0, 1, value, ""}; }
Value text(const std::string &value) { return {0, 2, 0, value}; }

// Compares whole lines, so blanks and newlines count: "_cifbad = 1 " is found only with its
// trailing blank, and "_numciflays = 3\n" only with its newline. A line starting with the given
// text is not a match.
bool contains(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The text as the file name field of ~CIFIN expands it.
std::string expanded(const std::string &text)
{
    std::string result;
    // A failed expansion is recorded with the text that caused it, but the test goes on, so the
    // callers' own comparison still runs on whatever result holds.
    EXPECT_TRUE(expandPercent(text, FieldLabel{"~CIFIN", "File Name"}, result)) << text;
    return result;
}

// Runs each test in a working directory of its own.
class CifCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Route 0 is one of the processors that cifin() accepts, so tests that do not care about
        // the processor need no setup. cifmod() refuses it, which is why Cimod sets 17 instead.
        host.values["active,0,route"] = number(0);
    }
    void writeFile(const std::string &name, const std::string &content)
    {
        // The stream is a temporary and closes at the end of the statement, so the content is on
        // disk before the command under test opens the file.
        std::ofstream(name) << content;
    }
    // Puts the level in front of each message, so "2:" and "3:" tell the severities apart in one
    // comparison. Messages of every level are included, so comparing the whole vector also shows
    // that nothing else was reported.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> texts;
        for (const auto &message : host.messages) texts.push_back(std::to_string(message.level) + ":" + message.text);
        return texts;
    }

    // Declared before host, so the directory exists before the backend is built and is removed
    // after the backend is gone. The relative file names in the tests depend on it.
    velkor_test::ScratchDirectory scratch_{"cif_commands_"};
    velhost::RecordingBackend host;
};

TEST_F(CifCommand, CifinRefusesOtherProcessors)
{
    host.values["active,0,route"] = number(31);
    // No chip.cif has been written, yet the processor message is the only one: the processor is
    // checked before the file is opened.
    EXPECT_EQ(cifin("~CIFIN,chip,cif"), 1);
    EXPECT_EQ(errors(), std::vector<std::string>{"3:~CIFIN Only Valid if Issued in BEGIN, PREP7, or AUX15"});
    EXPECT_TRUE(host.commands.empty());
}

TEST_F(CifCommand, CifinImportsIntoTheWorkingDirectory)
{
    // A CIF box gives length, width and centre, so this one covers 0 to 20 in x and 0 to 10 in y
    // on layer CM.
    writeFile("chip.cif", "L CM; B 20 10 10 5; E\n");
    host.values["active,0,route"] = number(17);
    // The backend records commands without carrying them out, so values the real host would hold
    // after reading the neutral file have to be set beforehand. They drive the layer-area part of
    // the expected list: one layer named CM gives "cmsel,a,a_CM", and an _nma above zero gives the
    // arrays.
    host.expressions["_numciflays"] = number(1);
    host.expressions["_ciflays(1)"] = text("CM");
    host.expressions["_nma"] = number(1);
    EXPECT_EQ(cifin("~CIFIN,chip,cif"), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(fs::exists("chip.hgf"));

    std::ifstream file("chip.hgf");
    std::string first;
    std::getline(file, first);
    // With verbosity off the neutral file starts by diverting the host's output. With it on, the
    // first line is "/aux15", as CifinOptionsComeBackFromTheHost checks.
    EXPECT_EQ(first, "/out,chip_hgf.out");

    // The order matters. The options go out first, then the numbering offsets are set while output
    // goes to a temporary file that is deleted afterwards. _cifExists is set only after /inp has
    // read the neutral file, and /prep7 returns to the processor that was active as route 17. The
    // rest records the material of each layer area in _cifam: it saves the area selection, selects
    // only the layer areas, masks the query with them and restores the selection.
    std::vector<std::string> expected = {
        "/nopr", "_cifsf = 1", "/go", "/nopr", "_cifthk = 1000", "/go", "/nopr", "_cifverb = 0", "/go",
        "finish",
        "/nopr", "/out,_cinp.tmp", "finish", "/prep7", "numoff,area,2\n", "numoff,line,5\n",
        "numoff,kp,5\n", "finish", "/out", "/delete,_cinp,tmp",
        "/inp,chip.hgf\n", "/pnum,mat,1\n", "/num,1\n", "aplot\n", "_cifExists = 1", "_cifbad = 0",
        "/prep7",
        "cm,_aciftemp2,area", "asel,u,,,all", "cmsel,a,a_CM", "*get,_nma,area,,num,max", "_cifam=",
        "*dim,_cifam,,_nma", "*dim,_cifmsk,,_nma", "*vget,_cifmsk(1),area,1,asel", "*vmask,_cifmsk(1)",
        "*vget,_cifam(1),area,1,attr,mat", "_nma=", "_cifmsk=", "cmsel,s,_aciftemp2", "cmdele,_aciftemp2",
        "cmsel,all", "/go"};
    // Compares the complete list, so an added, missing or reordered command fails, as does a
    // changed trailing newline.
    EXPECT_EQ(host.commands, expected);
    EXPECT_NE(host.output.find("~CIFIN Options:\n   User Scale Factor:\t               1\n"
                               "   User Layer Offset:               1000\n    Import Verbosity:  OFF\n"),
              std::string::npos);
    EXPECT_NE(host.output.find("   --- Input File: chip.cif\n   --- Output File: chip.hgf\n"), std::string::npos);
}

// A layout refused whole, an empty one and one whose scale makes every
// number infinite: nothing is read, _cifExists is not set, the neutral
// file is gone and the host is back in its processor.
TEST_F(CifCommand, LayoutsWithNothingToImportAreNotRead)
{
    // Each symbol calls the one before it twice, the second time shifted by 20. Symbol 1 holds one
    // box, symbol 2 two and symbol 3 four, so symbol 41 stands for 2 to the power 40 boxes, over a
    // million million, from a text of only 41 short definitions.
    std::string expanding = "DS 1; L M; B 10 10 0 0; DF;\n";
    for (int level = 2; level <= 41; ++level) {
        expanding += "DS " + std::to_string(level) + "; C " + std::to_string(level - 1) + "; C " +
                     std::to_string(level - 1) + " T 20 0; DF;\n";
    }
    struct Case {
        const char *name;
        std::string cif;
        const char *command;
        std::string message;
    };
    // The refused layout reports level 3 and the two without geometry level 2, but cifin() returns
    // 1 for each of them.
    const Case cases[] = {
        {"refused expansion", expanding + "C 41; E\n", "~CIFIN,chip,cif",
         "3:Error in ~CIFIN. Layout of chip.cif Refused, Nothing Imported"},
        {"empty", "E\n", "~CIFIN,chip,cif", "2:~CIFIN: no geometry in CIF File chip.cif, nothing imported"},
        {"infinite scale", "L CM; B 20 10 10 5; R 10 0 0; P 0 0 5 0 5 5; W 2 0 0 9 9; E\n", "~CIFIN,chip,cif,,1e308",
         "2:~CIFIN: no geometry in CIF File chip.cif, nothing imported"},
    };
    for (const Case &c : cases) {
        // Drops what the previous case recorded. Without this its message would still be in
        // errors() and its commands in the list searched below.
        host.clear();
        host.values["active,0,route"] = number(17);
        // cifin() sends the scale to the host and then works with the value it reads back. The
        // backend does not evaluate the assignment, so the answer has to be made to agree with the
        // command, and be put back to 1 for the ordinary cases.
        host.expressions["_cifsf"] = number(std::string(c.command).find("1e308") != std::string::npos ? 1e308 : 1);
        writeFile("chip.cif", c.cif);
        EXPECT_EQ(cifin(c.command), 1) << c.name;
        EXPECT_EQ(errors(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_FALSE(fs::exists("chip.hgf")) << c.name;
        for (const std::string &line : host.commands) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test: npos means that the line does not begin with /inp.
            EXPECT_EQ(line.rfind("/inp", 0), std::string::npos) << c.name;
            EXPECT_NE(line, "_cifExists = 1") << c.name;
            EXPECT_EQ(line.rfind("*dim", 0), std::string::npos) << c.name;
        }
        // The return to PREP7 is the last command, so the layer-area record that follows a
        // successful import is not sent here.
        EXPECT_EQ(host.commands.back(), "/prep7") << c.name;
        EXPECT_EQ(host.output.find("Done reading"), std::string::npos) << c.name;
    }
}

// Without areas in the model the layer-area record sends no arrays.
TEST_F(CifCommand, LayerAreasWithoutAreasSendNoArrays)
{
    host.expressions["_numciflays"] = number(0);
    // With the highest area number at zero there is nothing to dimension or query.
    host.expressions["_nma"] = number(0);
    recordLayerAreas();
    for (const std::string &line : host.commands) {
        EXPECT_EQ(line.rfind("*dim", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("*vget", 0), std::string::npos) << line;
    }
    // The saved area selection is still deleted on this path, so the early way out leaves no
    // temporary component behind.
    EXPECT_TRUE(contains(host.commands, "cmdele,_aciftemp2"));
}

TEST_F(CifCommand, CifinShowsTheDirectoryAsWritten)
{
    // The message repeats the directory exactly as typed and ends in a blank that belongs to the
    // text. No such file exists, so the command stops at the open and returns 1.
    EXPECT_EQ(cifin("~CIFIN,chip,cif,d:\\layouts\\"), 1);
    EXPECT_EQ(errors(), std::vector<std::string>{"3:Error in ~CIFIN. Can Not Open CIF File: d:\\layouts\\chip.cif "});
}

TEST_F(CifCommand, CifinReadsFromADirectoryAndWritesHere)
{
    fs::create_directories("layouts");
    writeFile("layouts/chip.cif", "L CM; B 20 10 10 5; E\n");
    // The directory field applies to the input only: chip.hgf is expected in the working directory
    // and not beside chip.cif. The slash that was typed appears as a backslash in the echoed name,
    // although the file is opened all the same.
    EXPECT_EQ(cifin("~CIFIN,chip,cif,layouts/"), 0);
    EXPECT_TRUE(fs::exists("chip.hgf"));
    EXPECT_NE(host.output.find("   --- Input File: layouts\\chip.cif\n"), std::string::npos);
}

TEST_F(CifCommand, CifinOptionsComeBackFromTheHost)
{
    writeFile("chip.cif", "L CM; B 20 10 10 5; E\n");
    // These answers stand for the host having evaluated the assignments that cifin() sends. The
    // empty offset field falls back to 1000, and that value is expected both in the command and in
    // the stored options.
    host.expressions["_cifsf"] = number(0.001);
    host.expressions["_cifverb"] = number(1);
    EXPECT_EQ(cifin("~CIFIN,chip,cif,,0.001,,1"), 0);
    EXPECT_TRUE(contains(host.commands, "_cifsf = 0.001"));
    EXPECT_TRUE(contains(host.commands, "_cifthk = 1000"));
    EXPECT_TRUE(contains(host.commands, "_cifverb = 1"));
    // importState() outlives the command, so the options can be examined after cifin() has
    // returned. An exact comparison works because both sides are the same double.
    EXPECT_EQ(importState().options.scaleFactor, 0.001);
    EXPECT_EQ(importState().options.layerOffset, 1000.0);
    EXPECT_NE(host.output.find("    Import Verbosity:  ON\n"), std::string::npos);
    std::ifstream file("chip.hgf");
    std::string first;
    std::getline(file, first);
    EXPECT_EQ(first, "/aux15");
}

TEST_F(CifCommand, CifinZeroScaleImportsAtScaleOne)
{
    writeFile("chip.cif", "L CM; B 20 10 10 5; E\n");
    // The zero is sent to the host as it was typed, but the import replaces it with 1, since a
    // scale of zero would collapse every shape to a point.
    host.expressions["_cifsf"] = number(0);
    EXPECT_EQ(cifin("~CIFIN,chip,cif,,0"), 0);
    EXPECT_TRUE(contains(host.commands, "_cifsf = 0"));
    EXPECT_EQ(importState().options.scaleFactor, 1.0);
}

TEST_F(CifCommand, CifinExpandsPercentExpressions)
{
    struct Case { double n; const char *file; };
    // A numeric value is cut to a whole number before it enters the name: 3 gives lay3, and 2.7
    // gives lay2, not lay3.
    for (Case c : {Case{3, "lay3.hgf"}, Case{2.7, "lay2.hgf"}}) {
        // The first four characters of "lay3.hgf" are "lay3", so the input file gets the base name
        // that the expansion should produce.
        writeFile(std::string(c.file).substr(0, 4) + ".cif", "L CM; B 20 10 10 5; E\n");
        host.expressions["N"] = number(c.n);
        // The second round is not refused as a repeated import because the backend only records
        // "_cifExists = 1". The value cifin() asks for stays unset.
        EXPECT_EQ(cifin("~CIFIN,lay%N%,cif"), 0) << c.n;
        EXPECT_TRUE(fs::exists(c.file)) << c.n;
    }
    host.expressions["NAME"] = text("chip");
    EXPECT_EQ(expanded("my%NAME%.x"), "mychip.x");
    // A percent sign without a partner does not start an expression; the text is kept and the
    // expansion still succeeds.
    EXPECT_EQ(expanded("only%one"), "only%one");
}

TEST_F(CifCommand, PercentNumbersBeyondIntAreHeldAtItsEnds)
{
    // Converting a double outside the range of int is undefined in C++, so the value must be
    // limited before the conversion. 5.5e39 ends at 2147483647, -1e300 at -2147483648, and NaN,
    // which has no nearest end, becomes 0.
    host.expressions["BIG"] = number(5.5e39);
    host.expressions["SMALL"] = number(-1e300);
    host.expressions["NAN"] = number(std::nan(""));
    EXPECT_EQ(expanded("a%BIG%"), "a2147483647");
    EXPECT_EQ(expanded("a%SMALL%"), "a-2147483648");
    EXPECT_EQ(expanded("a%NAN%"), "a0");
    // Truncation goes toward zero: -2.9 becomes -2, where rounding down would give -3.
    EXPECT_EQ(truncatedInt(-2.9), -2);
}

TEST_F(CifCommand, CifinRefusesASecondImportAndMissingNames)
{
    host.expressions["_cifexists"] = number(1);
    writeFile("chip.cif", "E\n");
    EXPECT_EQ(cifin("~CIFIN,chip,cif"), 1);
    // _cifexists is still 1 here, yet the message is about the name, so a missing name is reported
    // before an earlier import is looked for. An empty name field counts as missing, like no field
    // at all.
    EXPECT_EQ(cifin("~CIFIN"), 1);
    EXPECT_EQ(cifin("~CIFIN,,cif"), 1);
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "3:Imported CIF Geometry Exists. Can Not Read New Geometry. Append CIF Files",
                            "3:No filename or Invalid File Name Specified for ~cinp Command",
                            "3:No filename or Invalid File Name Specified for ~cinp Command"}));
    EXPECT_FALSE(fs::exists("chip.hgf"));
}

TEST_F(CifCommand, LayerAreasCutTheSelectionCommand)
{
    host.expressions["_numciflays"] = number(2);
    host.expressions["_ciflays(1)"] = text("METAL1");
    host.expressions["_ciflays(2)"] = text("averylongname");
    recordLayerAreas();
    EXPECT_TRUE(contains(host.commands, "cmsel,a,a_METAL1"));
    // The name is cut to its first nine characters, which makes the whole command 19 characters
    // long. METAL1 fits and goes out unchanged.
    EXPECT_TRUE(contains(host.commands, "cmsel,a,a_averylong"));
}

// A layer table of four layers in PREP7, as ~CIFIN leaves it.
class Cimod : public CifCommand {
protected:
    void SetUp() override
    {
        // The base sets route 0, so it has to run first; the next line then replaces that with
        // PREP7.
        CifCommand::SetUp();
        host.values["active,0,route"] = number(17);
        host.expressions["_numciflays"] = number(4);
        const char *names[] = {"cm", "cp", "cd", "cf"};
        for (int i = 1; i <= 4; ++i) {
            host.expressions["_ciflays(" + std::to_string(i) + ")"] = text(names[i - 1]);
            host.expressions["_cifmat(" + std::to_string(i) + ")"] = number(i);
            host.expressions["_ciflthk(" + std::to_string(i) + ")"] = number(1000);
        }
        host.expressions["_nma"] = number(4);
        // Indexed by area: _cifam holds the materials recorded at the last import or change, and
        // _ciftmp those the areas have now. Equal lists mean that no layer was altered by hand, so
        // the check at the start of cifmod() passes. Tests of altered layers change one entry of
        // _ciftmp.
        host.vectors["_cifam"] = {1, {1, 2, 3, 4}, {}, 0};
        host.vectors["_ciftmp"] = {1, {1, 2, 3, 4}, {}, 0};
        host.vectors["_cifmat"] = {1, {1, 2, 3, 4}, {}, 0};
        host.vectors["_ciflthk"] = {1, {1000, 1000, 1000, 1000}, {}, 0};
        host.vectors["_cifsub"] = {1, {0, 0, 0, 0}, {}, 0};
    }
    // The commands sent after the layer check, up to the final restore.
    std::vector<std::string> modification() const
    {
        // "_cifTmp=" ends the layer check, so the search for the markers starts there and skips
        // anything the check itself sent.
        auto from = std::find(host.commands.begin(), host.commands.end(), "_cifTmp=");
        std::vector<std::string> lines(from, host.commands.end());
        auto begin = std::find(lines.begin() + 1, lines.end(), "cm,_kciftemp,kp");
        auto end = std::find(lines.begin(), lines.end(), "cm,_aciftemp2,area");
        // The result lies between the saving of the keypoint selection and the start of the
        // layer-area record. If the first marker is missing, its iterator is the end of the lines,
        // which is not before the second, and the result is empty.
        return begin < end ? std::vector<std::string>(begin + 1, end) : std::vector<std::string>{};
    }
};

TEST_F(Cimod, RefusesOutsidePrep7)
{
    host.values["active,0,route"] = number(0);
    EXPECT_EQ(cifmod("~CIMOD,stat"), 1);
    EXPECT_EQ(errors(), std::vector<std::string>{"3:~CIMOD Only Valid if Issued in PREP7"});
}

TEST_F(Cimod, StatusListsEveryLayerInAnyCase)
{
    // The option is matched without regard to case and by its beginning, so "status" works as well
    // as "stat".
    for (const char *command : {"~CIMOD,STAT", "~CIMOD,Stat", "~CIMOD,status"}) {
        // clear() removes the record but keeps the preset answers: the layer table from SetUp is
        // still there in the next round.
        host.clear();
        EXPECT_EQ(cifmod(command), 0) << command;
        EXPECT_TRUE(contains(host.commands, "*uilist,ciflays.stat")) << command;
    }
    const std::string table = "\n Status of CIF Layers: \n\n"
                              "   Lay #     Layer    Offst    Mat #\n"
                              "   -----     -----    -----    -----\n"
                              "       1        cm     1000      1\n"
                              "       2        cp     1000      2\n"
                              "       3        cd     1000      3\n"
                              "       4        cf     1000      4\n";
    std::stringstream file;
    file << std::ifstream("ciflays.stat").rdbuf();
    // The file ends with two more newlines than the table shown in the output.
    EXPECT_EQ(file.str(), table + "\n\n");
    EXPECT_NE(host.output.find(table), std::string::npos);
}

TEST_F(Cimod, OffsetEditMovesTheLayersAbove)
{
    // The layers above position 2 move by the difference, 1500 - 1000 = 500. Layer 2 itself stays
    // where it is and only its table entry changes. The first layer above replaces the selection
    // and the next one is added to it, so both move in one command.
    EXPECT_EQ(cifmod("~CIMOD,edit,2,off,1500"), 0);
    EXPECT_EQ(modification(), (std::vector<std::string>{"asel,none", "lsel,none", "ksel,none", "cmsel,s,cd",
                                                         "cmsel,a,cf", "_ciflthk(2) = 1500",
                                                         "agen,,all,,,,,500,,,1"}));
    EXPECT_NE(host.output.find("\nChange CIF Layer Offset in Position 2 from 1000 to 1500\n"), std::string::npos);
    host.clear();
    // Nothing lies above the top layer, so nothing is selected or moved and only the table entry
    // is written.
    EXPECT_EQ(cifmod("~CIMOD,edit,4,off,1500"), 0);
    EXPECT_EQ(modification(), std::vector<std::string>{"_ciflthk(4) = 1500"});
}

TEST_F(Cimod, RenameAndMaterialEdits)
{
    // The new name is stored in lower case. The new components are made from the selected geometry
    // before the old group and its members are deleted, so the old names go only when the new ones
    // exist.
    EXPECT_EQ(cifmod("~CIMOD,edit,1,lay,Poly"), 0);
    EXPECT_EQ(modification(), (std::vector<std::string>{
                                  "asel,none", "lsel,none", "ksel,none", "cmsel,s,cm",
                                  "_ciflays(1) = 'poly'", "cm,a_poly,area\n", "cm,l_poly,line\n",
                                  "cm,k_poly,kp\n", "cmgrp,poly,a_poly,l_poly,k_poly\n", "cmdel,cm",
                                  "cmdel,a_cm", "cmdel,l_cm", "cmdel,k_cm"}));
    host.clear();
    EXPECT_EQ(cifmod("~CIMOD,edit,1,mat,7"), 0);
    // The new material goes into the table and onto the selected areas. Both are needed, because
    // the layer check finds an area's layer through the material in the table.
    EXPECT_EQ(modification(), (std::vector<std::string>{"asel,none", "lsel,none", "ksel,none", "cmsel,s,cm",
                                                         "_cifmat(1) = 7", "aatt,7,1,1", "aplot"}));
    EXPECT_NE(host.output.find("\nChange CIF Material Number in Position 1 from 1 to 7\n"), std::string::npos);
}

TEST_F(Cimod, DeleteClosesTheGap)
{
    // With three layers, deleting the second needs one shift. Name, material, offset and _cifsub
    // are copied down from position 3 to 2 together, so the four arrays stay aligned; then the
    // name left at position 3 is blanked and the count drops to 2.
    host.expressions["_numciflays"] = number(3);
    EXPECT_EQ(cifmod("~CIMOD,dele,2"), 0);
    EXPECT_EQ(modification(), (std::vector<std::string>{
                                  "asel,none", "lsel,none", "ksel,none", "cmsel,s,cp", "adel,all",
                                  "ldel,all", "kdel,all", "allsel", "aplot",
                                  "_ciflays(2) = _ciflays(3)", "_cifmat(2) = _cifmat(3)",
                                  "_ciflthk(2) = _ciflthk(3)", "_cifsub(2) = _cifsub(3)",
                                  "_ciflays(3) = ' '\n", "_numciflays = 2\n"}));
    EXPECT_NE(host.output.find("\nCIF Layer 2, Named cp, Deleted\n"), std::string::npos);
}

TEST_F(Cimod, AlteredLayerIsRemovedAndTheCommandIgnored)
{
    // Area 3 was recorded with material 3 and now has 9, so the layer owning material 3 counts as
    // altered. It is taken out of the table, layer 4 moves to position 3, and the plot that was
    // asked for is not made.
    host.vectors["_ciftmp"] = {1, {1, 2, 9, 4}, {}, 0};
    EXPECT_EQ(cifmod("~CIMOD,plot,1"), 1);
    EXPECT_EQ(errors(), (std::vector<std::string>{"2:Layer 3 was modified, It is no longer a valid CIF Layer",
                                                  "3:Layer Definitions are Chaneged, ~CIMOD Command Ignored"}));
    EXPECT_TRUE(contains(host.commands, "_cifbad = 1 "));
    EXPECT_TRUE(contains(host.commands, "_ciflays(3) = _ciflays(4)"));
    EXPECT_TRUE(contains(host.commands, "_numciflays = 3\n"));
    EXPECT_TRUE(contains(host.commands, "cmdel,a_cd"));
    EXPECT_FALSE(contains(host.commands, "aplot"));
    EXPECT_NE(host.output.find("\nCIF Layer 3, Named cd, Removed\n"), std::string::npos);
}

TEST_F(Cimod, RecordedMaterialsOutsideTheTableStayInRange)
{
    // Layer 1 was given material 7 by an edit; then the user changed one
    // of its areas by hand. Material 99 names no layer at all.
    host.vectors["_cifmat"] = {1, {7, 2, 3, 4}, {}, 0};
    host.vectors["_cifam"] = {1, {7, 2, 99, 4}, {}, 0};
    // Area 1 went from 7 to 5, and 7 is found at position 1 of _cifmat, so layer 1 is reported
    // although the table has no seventh layer. Area 3 went from 99 to 98, but 99 is in no
    // position, so no layer is blamed. That leaves one layer message and the final refusal.
    host.vectors["_ciftmp"] = {1, {5, 2, 98, 4}, {}, 0};
    EXPECT_EQ(cifmod("~CIMOD,stat"), 1);
    EXPECT_EQ(errors().front(), "2:Layer 1 was modified, It is no longer a valid CIF Layer");
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(Cimod, MaterialsFollowTheirLayerAfterARemoval)
{
    // Layer 2 of four was removed: positions 1 to 3 now hold materials 1,
    // 3 and 4. A change to an area of material 3 is a change to position 2.
    host.expressions["_numciflays"] = number(3);
    host.expressions["_nma"] = number(3);
    host.expressions["_ciflays(2)"] = text("cd");
    host.expressions["_ciflays(3)"] = text("cf");
    host.vectors["_cifmat"] = {1, {1, 3, 4}, {}, 0};
    host.vectors["_cifam"] = {1, {1, 3, 4}, {}, 0};
    // Area 2 went from material 3 to 9. Looking 3 up in _cifmat gives position 2, named cd. Using
    // the material itself as the position would give cf and remove the wrong layer.
    host.vectors["_ciftmp"] = {1, {1, 9, 4}, {}, 0};
    EXPECT_EQ(cifmod("~CIMOD,stat"), 1);
    EXPECT_EQ(errors().front(), "2:Layer 2 was modified, It is no longer a valid CIF Layer");
    EXPECT_TRUE(contains(host.commands, "cmdel,a_cd"));
    EXPECT_FALSE(contains(host.commands, "cmdel,a_cf"));
    // The removal is recorded at once, so the next command finds no change.
    EXPECT_TRUE(contains(host.commands, "*vget,_cifam(1),area,1,attr,mat"));
}

TEST_F(Cimod, Refusals)
{
    struct Case { const char *command; std::vector<std::string> errors; };
    // Positions run from 1 to the layer count, so with four layers both 0 and 5 are refused. An
    // unknown option gives two messages, the second about the layer number even when that number,
    // as in the first case, would be valid.
    const Case cases[] = {
        {"~CIMOD,bogus,1", {"3:Invalid Modification Specified for ~cimod,option,number", "3:Invalid CIF Layer Number"}},
        {"~CIMOD", {"3:Invalid Modification Specified for ~cimod,option,number", "3:Invalid CIF Layer Number"}},
        {"~CIMOD,plot,5", {"3:Invalid CIF Layer Number"}},
        {"~CIMOD,plot,0", {"3:Invalid CIF Layer Number"}},
        {"~CIMOD,edit,1", {"3:Invalid Edit Item Specified for ~cimod,edit,number,item,newVal"}},
        {"~CIMOD,edit,1,color,3", {"3:Invalid Edit Option Specified for ~cimod,option,number"}},
    };
    for (const Case &c : cases) {
        host.clear();
        EXPECT_EQ(cifmod(c.command), 0) << c.command;
        EXPECT_EQ(errors(), c.errors) << c.command;
        EXPECT_FALSE(contains(host.commands, "aplot")) << c.command;
    }
    host.clear();
    // An empty table has a message of its own, which comes instead of the one about the layer
    // number.
    host.expressions["_numciflays"] = number(0);
    EXPECT_EQ(cifmod("~CIMOD,plot,1"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"3:No CIF Layers in Databse.  ~cmod not valid"});
}

// Nothing is deleted, moved or given a material when the layer's group
// is not in the model (the host refused it, or the table holds another
// name), when the new value is not a number or the host refuses it, or
// when the new name does not fit the table.
TEST_F(Cimod, ChangesThatCouldReachOtherLayersAreRefused)
{
    struct Case {
        const char *name;
        const char *command;
        const char *refusedLine;   // a line the host refuses, or none
        std::string error;
    };
    // An offset is checked before anything goes to the host, so abc, nan and 1e999, which is
    // beyond the largest double, fail without a refused line. A material is judged by the host's
    // answer to the assignment. In the offset case with a missing group, layer 3 can be selected
    // and layer 4 cannot, and the whole move is given up rather than moving layer 3 alone.
    const Case cases[] = {
        {"delete without group", "~CIMOD,dele,2", "cmsel,s,cp",
         "3:CIF Layer 2, Named cp, Has No Component cp in the Model, ~CIMOD Command Ignored"},
        {"plot without group", "~CIMOD,plot,2", "cmsel,s,cp",
         "3:CIF Layer 2, Named cp, Has No Component cp in the Model, ~CIMOD Command Ignored"},
        {"rename without group", "~CIMOD,edit,2,lay,poly", "cmsel,s,cp",
         "3:CIF Layer 2, Named cp, Has No Component cp in the Model, ~CIMOD Command Ignored"},
        {"material without group", "~CIMOD,edit,2,mat,7", "cmsel,s,cp",
         "3:CIF Layer 2, Named cp, Has No Component cp in the Model, ~CIMOD Command Ignored"},
        {"offset with a layer above without group", "~CIMOD,edit,2,off,1500", "cmsel,a,cf",
         "3:CIF Layer 4, Named cf, Has No Component cf in the Model, ~CIMOD Command Ignored"},
        {"offset not a number", "~CIMOD,edit,2,off,abc", nullptr,
         "3:Invalid New Value abc for ~cimod,edit,number,item,newVal"},
        {"offset nan", "~CIMOD,edit,2,offset,nan", nullptr,
         "3:Invalid New Value nan for ~cimod,edit,number,item,newVal"},
        {"offset beyond the doubles", "~CIMOD,edit,2,off,1e999", nullptr,
         "3:Invalid New Value 1e999 for ~cimod,edit,number,item,newVal"},
        {"material refused by the host", "~CIMOD,edit,2,mat,abc", "_cifmat(2) = abc",
         "3:Invalid New Value abc for ~cimod,edit,number,item,newVal"},
        {"name too long for the table", "~CIMOD,edit,1,lay,averyverylongname", nullptr,
         "3:Invalid New Layer Name averyverylongname for ~cimod,edit,number,lay,newVal: at most 8 "
         "letters, digits or _"},
        {"name the host refuses", "~CIMOD,edit,1,lay,a-b", nullptr,
         "3:Invalid New Layer Name a-b for ~cimod,edit,number,lay,newVal: at most 8 letters, digits or _"},
    };
    for (const Case &c : cases) {
        host.clear();
        // Refused lines are kept apart from the record, so they are cleared separately; a leftover
        // refusal of "cmsel,s,cp" would otherwise make later edits of layer 2 fail for the wrong
        // reason.
        host.commandStatus.clear();
        // A nonzero status makes the backend answer this exact line as a refusal by the host.
        if (c.refusedLine != nullptr) host.commandStatus[c.refusedLine] = 3;
        EXPECT_EQ(cifmod(c.command), 0) << c.name;
        EXPECT_EQ(errors(), std::vector<std::string>{c.error}) << c.name;
        for (const char *changing : {"adel,all", "ldel,all", "kdel,all", "aplot", "aatt,7,1,1", "cmdel,cp",
                                     "_ciflays(2) = 'poly'", "_ciflays(1) = 'averyverylongname'"})
            EXPECT_FALSE(contains(host.commands, changing)) << c.name << ": " << changing;
        // Looks for the command at the start of the line, because the distance that follows it
        // differs with the requested offset.
        for (const std::string &line : host.commands) EXPECT_NE(line.rfind("agen", 0), 0u) << c.name;
        // The confirmation may be printed only for a change that was made, so a refused edit must
        // not announce one.
        EXPECT_EQ(host.output.find("Change CIF"), std::string::npos) << c.name;
    }
}

// The text, filled with blanks to length characters.
std::string padded(const std::string &text, size_t length) { return text + std::string(length - text.size(), ' '); }

// A command at or just over one of its text limits: at the limit it runs
// as it always did, one over it is refused whole with one level-3 error.
struct CifinLimitCase {
    std::string name;
    std::string command;
    std::map<std::string, std::string> hostTexts;   // expression -> its text value
    // Also written for most refused cases, so that the limit is the only thing that can stop the
    // import.
    std::string cifFile;       // made before the command, "" for none
    std::string outputFile;    // the neutral file it writes when it imports
    std::string error;         // the one message, "" when it imports
    // Tells refusals made while the text is being checked from those made later, such as a file
    // that cannot be opened, by which time commands may have been sent.
    bool nothingSent = false;  // refused before any host command
    std::string notEvaluated{};  // an expression never handed to the host
};

// Objects at namespace scope in one source file are initialised in the order of their definition,
// so these strings have to stay above the case tables built from them.
const std::string kExpression41(41, 'e');
const std::string kText29 = "x" + std::string(28, 'y');
const std::string kDirectory126(126, 'd');
const std::string kBase618(618, 'b');
const char *const kLongTextError =
    "3:Command Text Longer Than 639 Characters, Counting a Blank After Each Empty Field, ~CIFIN Command Ignored";

// The cases come in pairs around each limit. Quotes are not counted: 641 characters less two
// quotes is 639. An empty field counts one blank more: 638 characters with an empty directory
// field make 639 and pass, while 639 make 640 and are refused. In the directory cases 126 letters
// plus the "1" that replaces %n% give 127, and one more letter gives 128.
const CifinLimitCase kCifinLimitCases[] = {
    {"text at 639", padded("~CIFIN,chip,cif,", 639), {}, "chip.cif", "chip.hgf", ""},
    {"text at 640", padded("~CIFIN,chip,cif,", 640), {}, "chip.cif", "chip.hgf", kLongTextError, true},
    {"quotes not counted", padded("~CIFIN,'chip',cif,", 641), {}, "chip.cif", "chip.hgf", ""},
    {"blank after empty field at 639", padded("~CIFIN,chip,cif,,", 638), {}, "chip.cif", "chip.hgf", ""},
    {"blank after empty field at 640", padded("~CIFIN,chip,cif,,", 639), {}, "chip.cif", "chip.hgf",
     kLongTextError, true},
    {"expression of 41", "~CIFIN,%" + kExpression41 + "%,cif", {{kExpression41, "chip"}}, "chip.cif", "chip.hgf",
     ""},
    {"expression of 42", "~CIFIN,%" + kExpression41 + "e%,cif", {{kExpression41 + "e", "chip"}}, "chip.cif",
     "chip.hgf", "3:Percent Expression in the File Name Field Longer Than 41 Characters, ~CIFIN Command Ignored",
     true, kExpression41 + "e"},
    {"text value of 29", "~CIFIN,chip,%x%", {{"x", kText29}}, "chip." + kText29, "chip.hgf", ""},
    {"text value of 30", "~CIFIN,chip,%x%", {{"x", kText29 + "y"}}, "chip." + kText29 + "y", "chip.hgf",
     "3:Text Value of %x% in the Extension Field Longer Than 29 Characters, ~CIFIN Command Ignored", true},
    {"expanded field of 127", "~CIFIN,chip,cif," + kDirectory126 + "%n%", {{"n", "1"}},
     kDirectory126 + "1/chip.cif", "chip.hgf", ""},
    {"expanded field of 128", "~CIFIN,chip,cif," + kDirectory126 + "d%n%", {{"n", "1"}},
     kDirectory126 + "d1/chip.cif", "chip.hgf",
     "3:Directory Field Longer Than 127 Characters With %n% Replaced, ~CIFIN Command Ignored", true},
    // No file system holds a name this long: at the limit the command
    // goes on to open the file, as it always did.
    {"base name of 618", "~CIFIN," + kBase618 + ",cif", {}, "", "",
     "3:Error in ~CIFIN. Can Not Open CIF File: " + kBase618 + ".cif "},
    {"base name of 619", "~CIFIN," + kBase618 + "b,cif", {}, "", "",
     "3:Base Name of the Output Files Longer Than 618 Characters, Too Long for the Host's Command Lines, ~CIFIN "
     "Command Ignored",
     true},
};

class CifinLimits : public CifCommand, public ::testing::WithParamInterface<CifinLimitCase> {};

TEST_P(CifinLimits, AtTheLimitRunsOverItIsRefused)
{
    const CifinLimitCase &c = GetParam();
    for (const auto &[expression, value] : c.hostTexts) host.expressions[expression] = text(value);
    if (!c.cifFile.empty()) {
        // The directory cases name a file inside a folder, which must exist before the file can be
        // written; a plain name has an empty parent path and needs none.
        fs::path folder = fs::path(c.cifFile).parent_path();
        if (!folder.empty()) fs::create_directories(folder);
        writeFile(c.cifFile, "L CM; B 20 10 10 5; E\n");
    }
    int status = cifin(c.command.c_str());
    if (c.error.empty()) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(errors(), std::vector<std::string>{});
        EXPECT_TRUE(fs::exists(c.outputFile));
        EXPECT_TRUE(contains(host.commands, "/inp," + c.outputFile + "\n"));
        return;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors(), std::vector<std::string>{c.error});
    // Searches the whole tree and by extension, so a neutral file left under a shortened name or
    // in the wrong folder is noticed too.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator("."))
        EXPECT_NE(entry.path().extension(), ".hgf") << entry.path();
    EXPECT_FALSE(contains(host.commands, "_cifExists = 1"));
    // No finish means that the host was not taken out of its current processor.
    EXPECT_FALSE(contains(host.commands, "finish"));
    if (c.nothingSent) {
        EXPECT_EQ(host.commands, std::vector<std::string>{});
    }
    if (!c.notEvaluated.empty()) {
        // Looks at the evaluation calls rather than the commands: an expression that is too long
        // must be turned away before the host is asked for its value.
        EXPECT_FALSE(contains(host.callsTo("cVelEvalExpr"), c.notEvaluated));
    }
}

// The test names are made from the name member, and googletest needs them to differ within a
// suite, so no two rows may share a name.
INSTANTIATE_TEST_SUITE_P(Cases, CifinLimits, ::testing::ValuesIn(kCifinLimitCases), velkor_test::NameField());

struct CimodLimitCase {
    std::string name;
    std::string command;
    std::map<std::string, std::string> hostTexts;   // expression -> its text value
    // Used in both directions: it must be among the commands when the case runs and absent when
    // the case is refused.
    std::string change;    // a line the command sends when it runs
    std::string error;     // the one message, "" when it runs
};

// 75 zeros and "1500" make 79 characters that still read as 1500, so the length can be at its
// limit while the edit remains an ordinary offset change.
const std::string kValue79 = std::string(75, '0') + "1500";

// Options and edit items match by their beginning, which lets a long word reach a limit and still
// be valid: "off" and 26 letters make 29, and "stat" with 122 letters and the "1" from %n% make
// 127. The new value is sent as it was typed, leading zeros included, so the expected line carries
// all 79 characters.
const CimodLimitCase kCimodLimitCases[] = {
    {"text at 639", padded("~CIMOD,stat,", 639), {}, "*uilist,ciflays.stat", ""},
    {"text at 640", padded("~CIMOD,stat,", 640), {}, "*uilist,ciflays.stat",
     "3:Command Text Longer Than 639 Characters, Counting a Blank After Each Empty Field, ~CIMOD Command Ignored"},
    {"expression of 41", "~CIMOD,%" + kExpression41 + "%", {{kExpression41, "stat"}}, "*uilist,ciflays.stat", ""},
    {"expression of 42", "~CIMOD,%" + kExpression41 + "e%", {{kExpression41 + "e", "stat"}},
     "*uilist,ciflays.stat",
     "3:Percent Expression in the Option Field Longer Than 41 Characters, ~CIMOD Command Ignored"},
    {"text value of 29", "~CIMOD,edit,2,%i%,1500", {{"i", "off" + std::string(26, 's')}}, "_ciflthk(2) = 1500",
     ""},
    {"text value of 30", "~CIMOD,edit,2,%i%,1500", {{"i", "off" + std::string(27, 's')}}, "_ciflthk(2) = 1500",
     "3:Text Value of %i% in the Edit Item Field Longer Than 29 Characters, ~CIMOD Command Ignored"},
    {"expanded field of 127", "~CIMOD,stat" + std::string(122, 'x') + "%n%", {{"n", "1"}},
     "*uilist,ciflays.stat", ""},
    {"expanded field of 128", "~CIMOD,stat" + std::string(123, 'x') + "%n%", {{"n", "1"}},
     "*uilist,ciflays.stat",
     "3:Option Field Longer Than 127 Characters With %n% Replaced, ~CIMOD Command Ignored"},
    {"new value of 79", "~CIMOD,edit,2,off," + kValue79, {}, "_ciflthk(2) = " + kValue79, ""},
    {"new value of 80", "~CIMOD,edit,2,off,0" + kValue79, {}, "_ciflthk(2) = 0" + kValue79,
     "3:New Value Longer Than 79 Characters for ~cimod,edit,number,item,newVal, ~CIMOD Command Ignored"},
};

class CimodLimits : public Cimod, public ::testing::WithParamInterface<CimodLimitCase> {};

// A refused ~CIMOD changes nothing and, as its other refusals of a
// request, returns 0.
TEST_P(CimodLimits, AtTheLimitRunsOverItIsRefused)
{
    const CimodLimitCase &c = GetParam();
    for (const auto &[expression, value] : c.hostTexts) host.expressions[expression] = text(value);
    // The return value is the same on both sides of a limit, so only the messages and the commands
    // below tell a refusal from a run.
    EXPECT_EQ(cifmod(c.command.c_str()), 0);
    if (c.error.empty()) {
        EXPECT_EQ(errors(), std::vector<std::string>{});
        EXPECT_TRUE(contains(host.commands, c.change));
        return;
    }
    EXPECT_EQ(errors(), std::vector<std::string>{c.error});
    EXPECT_FALSE(contains(host.commands, c.change));
    EXPECT_EQ(modification(), std::vector<std::string>{});
    // A refused status request must stop before the table is written, so its file may not appear
    // either.
    EXPECT_FALSE(fs::exists("ciflays.stat"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CimodLimits, ::testing::ValuesIn(kCimodLimitCases), velkor_test::NameField());

} // namespace
} // namespace cifimport
