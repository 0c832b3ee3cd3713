// ordinary_names_test.cpp --
//
//	Ordinary part names, directories and options give exactly the batch
//	files and host commands they always gave: the checks that keep names
//	from reaching other directories, programs or host commands must not
//	change a byte for names that were fine. "@W@" in the expected texts
//	stands for the test's working directory.

#include "cad_test_support.h"

#include "dispatcher.h"

namespace cadtest {
namespace {

// One command with the complete texts it must produce. Both texts are compared byte for byte, so
// blanks at the end of a line count.
struct Case {
    const char *name;
    // Chooses what is installed for the row. It has to match the command, because the rest of the
    // environment is cleared before each row.
    CadSystem system;
    const char *command;
    const char *batchFile;
    const char *batch;                   // as the translator saw it
    // May hold "@W@" as well, since the I-DEAS read-back names the directory of the result.
    std::vector<std::string> commands;   // after the batch mode query
};

const Case kCases[] = {
    {"catia v4 bracket", CadSystem::catiaV4, "~CATIAIN,bracket,,d:\\parts,SURF,,1,1", "vcncatia182.bat",
     "set CNEXTOUTPUT=NULL\n"
     "set CATDefaultEnvironment=VELKOR_SpatialCADReader\n"
     "set CATUserSettingPath=CSIDL_APPDATA\\DassaultSystemes\\CATSettings\n"
     "set PSDIR=@W@/inst\\KORAP\\CADIntegration\\Parasolid\\winx64\n"
     "set P_SCHEMA=@W@/inst\\KORAP\\CADIntegration\\Parasolid\\PSchema\n"
     "\n"
     "set PATH=W;W\\system32;@W@/inst\\commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin;@W@/inst\\commonfiles\\CAD\\Acis\\winx64;@W@/inst\\KORAP\\CADIntegration\\Parasolid\\winx64;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/inst/commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin\\vcncatia.exe\" \"d:\\parts\\bracket.CATpart\" \"bracket.hgf\" SURFACES HGF  BLANK NOAN ",
     {")/INPUT,'bracket',hgf", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"catia v5 wing_v2", CadSystem::catiaV5, "~CAT5IN,wing_v2,CATPart,,ALL,1", "vcncatia5182.bat",
     "set CNEXTOUTPUT=NULL\n"
     "set CATDefaultEnvironment=VELKOR_SpatialCADReader\n"
     "set CATUserSettingPath=CSIDL_APPDATA\\DassaultSystemes\\CATSettings\n"
     "set PSDIR=@W@/inst\\KORAP\\CADIntegration\\Parasolid\\winx64\n"
     "set P_SCHEMA=@W@/inst\\KORAP\\CADIntegration\\Parasolid\\PSchema\n"
     "\n"
     "set PATH=W;W\\system32;@W@/inst\\commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin;@W@/inst\\commonfiles\\CAD\\Acis\\winx64;@W@/inst\\KORAP\\CADIntegration\\Parasolid\\winx64;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/inst/commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin\\vcncatia5.exe\" \"@W@\\wing_v2.CATPart\" \"wing_v2.aaa\" ALL ZEV  ",
     {")/INP,'wing_v2',aux", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"catia v5 my part", CadSystem::catiaV5, "~CAT5IN,my part (rev 3),,d:\\my parts", "vcncatia5182.bat",
     "set CNEXTOUTPUT=NULL\n"
     "set CATDefaultEnvironment=VELKOR_SpatialCADReader\n"
     "set CATUserSettingPath=CSIDL_APPDATA\\DassaultSystemes\\CATSettings\n"
     "set PSDIR=@W@/inst\\KORAP\\CADIntegration\\Parasolid\\winx64\n"
     "set P_SCHEMA=@W@/inst\\KORAP\\CADIntegration\\Parasolid\\PSchema\n"
     "\n"
     "set PATH=W;W\\system32;@W@/inst\\commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin;@W@/inst\\commonfiles\\CAD\\Acis\\winx64;@W@/inst\\KORAP\\CADIntegration\\Parasolid\\winx64;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/inst/commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin\\vcncatia5.exe\" \"d:\\my parts\\my part (rev 3).CATpart\" \"my part (rev 3).hgf\" SOLIDS HGF  ",
     {")/INPUT,'my part (rev 3)',hgf", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"acis my part", CadSystem::acis, "~SATIN,my part (rev 3),sab,,WIRE", "vcnsat182.bat",
     "\n"
     "set PATH=W;W\\system32;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/sat\\vcnsat.exe\" \"@W@\\my part (rev 3).sab\" \"my part (rev 3).hgf\" WIRE HGF  ",
     {")/INPUT,'my part (rev 3)',hgf", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")LPLOT"}},
    {"acis wing_v2", CadSystem::acis, "~SATIN,wing_v2,,d:\\parts,,1,1,1", "vcnsat182.bat",
     "\n"
     "set PATH=W;W\\system32;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/sat\\vcnsat.exe\" \"d:\\parts\\wing_v2.sat\" \"wing_v2.aaa\" SOLIDS ZEV  NOCL NOAN ",
     {")/INP,'wing_v2',aux", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"parasolid bracket", CadSystem::parasolid, "~PARAIN,bracket,,,2,,1,MM", "vcnpara182.bat",
     "\n"
     "set PATH=W;W\\system32;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/para\\vcnpara.exe\" \"@W@\\bracket.x_t\" \"bracket.hgf\" SURFACES HGF SCALE UNITS_MM  ",
     {")/INPUT,'bracket',hgf", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"parasolid my part", CadSystem::parasolid, "~PARAIN,my part (rev 3)", "vcnpara182.bat",
     "\n"
     "set PATH=W;W\\system32;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/para\\vcnpara.exe\" \"@W@\\my part (rev 3).x_t\" \"my part (rev 3).hgf\" SOLIDS HGF      ",
     {")/INPUT,'my part (rev 3)',hgf", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"parasolid wing_v2", CadSystem::parasolid, "~PARAIN,wing_v2,,,,1", "vcnpara182.bat",
     "\n"
     "set PATH=W;W\\system32;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/para\\vcnpara.exe\" \"@W@\\wing_v2.xmt_txt\" \"wing_v2.aaa\" SOLIDS ZEV      ",
     {")/INP,'wing_v2',aux", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"pro bracket", CadSystem::pro, "~PROEIN,bracket,prt,c:\\work\\cad", "vcnpro182.bat",
     "\n"
     "set PATH=W;W\\system32;@W@/inst/v182x\\bin\\linux\\;@W@/pro;\n"
     "\n"
     "\"parametric1\" pro_wait -g:no_graphics -i:rpc_input -FILE:bracket -TYPE:prt -PATH:c:\\work\\cad\\ -GT:0 -VELVER:182 ",
     {")/INPUT,'bracket',hgf", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"pro wing_v2", CadSystem::pro, "~PROEIN,wing_v2,asm,,,1,1", "vcnpro182.bat",
     "\n"
     "set PATH=W;W\\system32;@W@/inst/v182x\\bin\\linux\\;@W@/pro;\n"
     "\n"
     "\"parametric1\" pro_wait -g:no_graphics -i:rpc_input -FILE:wing_v2 -TYPE:asm -GT:1 -VELVER:182 -ASM",
     {")/INP,'wing_v2',aux", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"ideas bracket", CadSystem::ideas, "~IDEASIN,bracket,,,c:\\ideas", "vcnideas.bat",
     "\"@W@/v71\\vcn\\bin\\sdrc8\\linux\\vcnIdeas.cmd\" -sdrc \"c:\\ideas\" -model \"bracket\"",
     {")/INPUT,'bracket',hgf,", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"ideas my part", CadSystem::ideas, "~IDEASIN,my part (rev 3),,@W@/models,c:\\ideas", "vcnideas.bat",
     "\"@W@/v71\\vcn\\bin\\sdrc8\\linux\\vcnIdeas.cmd\" -sdrc \"c:\\ideas\" -model \"@W@/models\\my part (rev 3)\"",
     {")/INPUT,'my part (rev 3)',hgf,@W@/models\\", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}},
    {"nx bracket", CadSystem::nx, "~UGIN,bracket,,d:\\parts\\,sol,2-4", "vcnug182.bat",
     "\n"
     "set PATH=W;W\\system32;@W@/nx\\n"
     "xbin;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/inst/v182x\\vcn\\bin\\ug\\linux\\velconug\" -f bracket -d \"d:\\parts\\\\\" -t SOLIDS -l 2-4 -n 1",
     {")/INPUT,'bracket',hgf", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")VPLOT"}},
    {"nx wing_v2", CadSystem::nx, "~UGIN,wing_v2,,,wire,,1", "vcnug182.bat",
     "\n"
     "set PATH=W;W\\system32;@W@/nx\\n"
     "xbin;@W@/inst/v182x\\bin\\linux\\;P;\n"
     "\n"
     "\"@W@/inst/v182x\\vcn\\bin\\ug\\linux\\velconug\" -f wing_v2 -t WIRE ",
     {")/INP,'wing_v2',aux", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3", ")LPLOT"}},
};

// The commands go through connectCad as a user's would, so field parsing, launcher and read-back
// are covered together.
class OrdinaryNames : public CadTest {
protected:
    // The one-letter values keep the expected texts short and the same on every machine: WINDIR
    // gives "W;W\system32" at the front of the PATH line and the old PATH gives "P;" at its end.
    void prepare(CadSystem system)
    {
        ::setenv("WINDIR", "W", 1);
        ::setenv("PATH", "P", 1);
        // Comes after PATH is set, since an installation may need a PATH of its own: the
        // Pro/ENGINEER rows expect @W@/pro where the others expect P. In the opposite order P
        // would overwrite it.
        installSystem(system);
    }
    std::string placed(std::string text) const
    {
        // Steps over the inserted path after each replacement, so that the path is never searched
        // itself and the loop ends whatever it holds. With /tmp/w as the directory,
        // "@W@/sat;@W@/pro" becomes "/tmp/w/sat;/tmp/w/pro".
        for (size_t at = 0; (at = text.find("@W@", at)) != std::string::npos;) {
            text.replace(at, 3, work_.string());
            at += work_.string().size();
        }
        return text;
    }
};

TEST_F(OrdinaryNames, BatchFilesAndHostCommandsAsBefore)
{
    // The rows run one after another in the same process and directory, so whatever one leaves
    // behind has to be cleared for the next.
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        host.clear();
        // Environment variables last as long as the process. One left from the previous row could
        // lead this launcher to another translator or add lines to its batch file, so they go
        // before prepare sets what this row needs.
        for (const char *name : kConnectionVariables) ::unsetenv(name);
        prepare(c.system);
        // The Parasolid rows give no part type, yet each expects a full file name: bracket.x_t,
        // wing_v2.xmt_txt and "my part (rev 3).x_t". These empty files are those parts; the test
        // translator never reads them.
        writeFile("bracket.x_t", "");
        writeFile("wing_v2.xmt_txt", "");
        writeFile("my part (rev 3).x_t", "");
        // Set before the command runs, because the copy is made by the translator while the batch
        // file still exists.
        watchBatch(c.batchFile);
        EXPECT_EQ(vcn::connectCad(placed(c.command).c_str()), 0);
        // The whole text is compared, not just a part of it, so an added quote, a lost blank or a
        // changed order of lines fails the row.
        EXPECT_EQ(seenBatch(c.batchFile), placed(c.batch));
        std::vector<std::string> commands;
        // Skips the three commands of the batch mode query. If fewer than three were sent, the
        // loop does not run, and the empty list fails the comparison below without an access past
        // the end.
        for (size_t n = 3; n < host.commands.size(); ++n) commands.push_back(host.commands[n]);
        std::vector<std::string> expected;
        // Built as a list of its own because the table is constant and still holds the
        // placeholders.
        for (const std::string &line : c.commands) expected.push_back(placed(line));
        EXPECT_EQ(commands, expected);
        // Names like these must not even cause a warning, although the import would still return 0
        // with one.
        EXPECT_TRUE(host.messages.empty());
        // Several rows share a batch file, as the three Parasolid ones do. If a later translator
        // did not start, the old copy would otherwise be read as the new one.
        fs::remove(std::string(c.batchFile) + ".seen");
    }
}

} // namespace
} // namespace cadtest
