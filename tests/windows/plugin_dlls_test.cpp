// plugin_dlls_test.cpp -- the plug-in DLLs in the programs that load them:
// velkor-sim.exe loads each one with LoadLibrary when its tilde command
// first comes, and the plug-in calls the host API back in the executable;
// a copy of velkor-sim.exe under another name serves them just the same, as
// the plug-ins find the host functions in whatever program loaded them; and
// this test program, which exports no host API, gets each entry point's
// refusal instead of a call through a null pointer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

#include "platform.h"
#include "text_file.h"

namespace fs = std::filesystem;

namespace {

// entryPoint --
//   The export name of module as a function of type Function, or null.
//   (GetProcAddress gives every export one function type; the detour
//   through a plain function pointer says the cast is meant.)
template <class Function>
Function entryPoint(HMODULE module, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

class PluginDlls : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        directory_ = fs::temp_directory_path() /
                     ("plugin dlls " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        fs::current_path(directory_);
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        if (!HasFailure()) fs::remove_all(directory_);
    }

    // Runs a host program on the input lines with the options; its output,
    // or "" when it failed.
    static std::string runHost(const fs::path &host, const std::string &input, const std::string &options = "")
    {
        std::ofstream("input.txt") << input;
        std::string program = fs::absolute(host).make_preferred().string();
        if (platform::runCommandLine("\"" + program + "\" " + options + " input.txt > output.txt") != 0) return "";
        return readFile("output.txt");
    }

    fs::path previous_, directory_;
};

TEST_F(PluginDlls, CifImportWritesItsNeutralFile)
{
    fs::copy_file(CIF_FIXTURE, "chip.cif");
    std::string output = runHost(VELKOR_SIM_PATH, "/clear\n~CIFIN,chip,cif\n");
    EXPECT_NE(output.find("   --- Input File: chip.cif\n   --- Output File: chip.hgf\n"), std::string::npos)
        << output;
    EXPECT_TRUE(fs::exists("chip.hgf"));
    EXPECT_EQ(output.find("Cannot load"), std::string::npos) << output;
}

#ifdef WITH_TCL_PLUGIN
TEST_F(PluginDlls, TclScriptsDriveTheHost)
{
    ::_putenv_s("VELKOR182_DIR", "C:\\velkor\\v182");
    ::_putenv_s("VELKOR_SYSDIR", "winx64");
    std::string output = runHost(VELKOR_SIM_PATH, "~tcl,puts \"Tcl [info patchlevel]\"\n"
                                                  "~tcl,vel_sendcommand /COM,sent from Tcl\n");
    EXPECT_NE(output.find("Tcl 8.6."), std::string::npos) << output;
    EXPECT_NE(output.find("sent from Tcl"), std::string::npos) << output;
}
#endif

// The same session through velkor-sim.exe and through a copy of it named
// fehost.exe, each beside its own copy of the DLLs: Tcl, embedded Tk (with
// a display), the CIF import and a CAD import through its translator.
TEST_F(PluginDlls, RenamedHostServesThePluginsAlike)
{
    fs::path built = fs::path(VELKOR_SIM_PATH).parent_path();
    fs::create_directories("renamed");
    for (const fs::directory_entry &entry : fs::directory_iterator(built))
        if (entry.path().extension() == ".dll") fs::copy_file(entry.path(), "renamed" / entry.path().filename());
    fs::copy_file(VELKOR_SIM_PATH, "renamed/fehost.exe");
    fs::path translatorDir = "install/commonfiles/CAD/Spatial/iop/NT_VC11_64_DLL/code/bin";
    fs::create_directories(translatorDir);
    fs::copy_file(TEST_TRANSLATOR_PATH, translatorDir / "vcncatia.exe");
    fs::create_directories("parts");
    ::_putenv_s("VELKOR182_DIR", fs::absolute("install/v182x").make_preferred().string().c_str());
    ::_putenv_s("VELKOR_SYSDIR", "winx64");
    // The build's Tcl library serves both.
    ::_putenv_s("TCL_LIBRARY", fs::absolute(built / "../lib/tcl8.6").make_preferred().string().c_str());

    std::string session = "~tcl,puts \"Tcl [info patchlevel] in [file tail [info nameofexecutable]]\"\n"
                          "~tcl,vel_sendcommand /COM,sent from Tcl\n"
                          "~tcl,exit\n";
#ifndef WITH_TCL_PLUGIN
    session.clear();
#endif
    bool withTk = std::getenv("VELKOR_WINE_DISPLAY") != nullptr;
    if (withTk) session += "~tk,wm withdraw . ; vel_sendcommand \"/COM,Tk [package present Tk]\"\n~tk,destroy .\n";
    session += "/clear\n~CIFIN,chip,cif\n"
               "/clear\n~CATIAIN,wing,," + fs::absolute("parts").make_preferred().string() + ",SURF\n";
    auto run = [&](const fs::path &host) {
        fs::copy_file(CIF_FIXTURE, "chip.cif");
        std::string output = runHost(host, session, "--gui");
        for (const char *made : {"chip.cif", "chip.hgf", "wing.hgf", "translator.record"}) fs::remove(made);
        return output;
    };
    std::string original = run(VELKOR_SIM_PATH);
    std::string renamed = run("renamed/fehost.exe");

    ASSERT_NE(renamed, "");
#ifdef WITH_TCL_PLUGIN
    // Only the program's own name differs.
    size_t name = original.find("in velkor-sim.exe\n");
    ASSERT_NE(name, std::string::npos) << original;
    original.replace(name, std::string("in velkor-sim.exe").size(), "in fehost.exe");
    EXPECT_NE(renamed.find("sent from Tcl"), std::string::npos) << renamed;
#endif
    if (withTk) {
        EXPECT_NE(renamed.find("Tk 8.6."), std::string::npos) << renamed;
    }
    EXPECT_NE(renamed.find("   --- Output File: chip.hgf\n"), std::string::npos) << renamed;
    EXPECT_NE(renamed.find("translated part wing.hgf\n"), std::string::npos) << renamed;
    EXPECT_EQ(renamed.find("*** ERROR"), std::string::npos) << renamed;
    EXPECT_EQ(renamed, original);
}

// fileVersion --
//   The version resource's file version, as Windows reads it; "" when none.
std::string fileVersion(const fs::path &file)
{
    std::string path = file.string();
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return "";
    std::string data(size, '\0');
    if (!::GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return "";
    void *fixed = nullptr;
    UINT fixedSize = 0;
    char *text = nullptr;
    UINT textSize = 0;
    if (!::VerQueryValueA(data.data(), "\\", &fixed, &fixedSize) || fixedSize < sizeof(VS_FIXEDFILEINFO) ||
        !::VerQueryValueA(data.data(), "\\StringFileInfo\\040904b0\\FileVersion",
                          reinterpret_cast<void **>(&text), &textSize))
        return "";
    const VS_FIXEDFILEINFO *info = static_cast<const VS_FIXEDFILEINFO *>(fixed);
    std::string numbers = std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
                          std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
                          std::to_string(HIWORD(info->dwFileVersionLS));
    std::string written(text);
    return numbers == written ? written : "fixed " + numbers + ", text " + written;
}

TEST(PluginDllsVersion, EveryFileCarriesTheProjectVersion)
{
    fs::path built = fs::path(VELKOR_SIM_PATH).parent_path();
    std::vector<std::string> files{"velkor-sim.exe", "layoutimport.dll", "libvcn.dll"};
#ifdef WITH_TCL_PLUGIN
    files.push_back("libVelTclTk.dll");
#endif
    for (const std::string &file : files) EXPECT_EQ(fileVersion(built / file), VELKOR_VERSION) << file;
}

// An entry point of a plug-in loaded by a program without the host API.
struct RefusedEntry {
    const char *name;
    const char *library;
    const char *entry;
    const char *command;
    const char *refusal;
};

const RefusedEntry kRefusedEntries[] = {
    {"Cifin", "layoutimport.dll", "cifin", "~CIFIN,chip,cif", "~CIFIN cannot run"},
    {"Cifmod", "layoutimport.dll", "cifmod", "~CIMOD,stat", "~CIMOD cannot run"},
    {"ConnectCad", "libvcn.dll", "VelkorConnectCad", "~SATIN,part", "The CAD import cannot run"},
#ifdef WITH_TCL_PLUGIN
    {"TclEval", "libVelTclTk.dll", "cVel_Tcl_Eval", "~tcl,puts hello", "~tcl cannot run"},
    {"TclEvalFile", "libVelTclTk.dll", "cVel_Tcl_EvalFile", "~tclfile,script.tcl",
     "The Tcl script file command cannot run"},
    {"TkMain", "libVelTclTk.dll", "cVel_Tk_Main", "~tk,puts hello", "~tk cannot run"},
    {"DurizEntry", "libVelTclTk.dll", "cVel_Duriz_Entry", "~eui", "~eui cannot run"},
#endif
};

// PrintTo --
//   Prints a case by the test's name for it, rather than by its bytes.
void PrintTo(const RefusedEntry &entry, std::ostream *out) { *out << entry.name; }

class WithoutHostApi : public ::testing::TestWithParam<RefusedEntry> {};

TEST_P(WithoutHostApi, EntryPointRefusesAndSaysWhy)
{
    const RefusedEntry &entry = GetParam();
    fs::path library = fs::path(VELKOR_SIM_PATH).parent_path() / entry.library;
    // Loading never fails for the missing functions.
    HMODULE module = ::LoadLibraryA(library.make_preferred().string().c_str());
    ASSERT_NE(module, nullptr) << library;
    auto run = entryPoint<int (*)(const char *)>(module, entry.entry);
    ASSERT_NE(run, nullptr) << entry.entry;

    ::testing::internal::CaptureStderr();
    int status = run(entry.command);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, std::string(entry.refusal) +
                        ": the program that loaded the plug-in does not export the host functions "
                        "cVelSendCommand, cVelGetValue, cVelEvalExpr and 57 more.\n");
}

INSTANTIATE_TEST_SUITE_P(PluginDlls, WithoutHostApi, ::testing::ValuesIn(kRefusedEntries),
                         [](const ::testing::TestParamInfo<RefusedEntry> &info) { return info.param.name; });

TEST(PluginDllsShell, TkShellRefusesWithoutHostApi)
{
#ifdef WITH_TCL_PLUGIN
    fs::path library = fs::path(VELKOR_SIM_PATH).parent_path() / "libVelTclTk.dll";
    HMODULE module = ::LoadLibraryA(library.make_preferred().string().c_str());
    ASSERT_NE(module, nullptr);
    using Shell = int (*)(int, char **, void *, void *);
    auto shell = entryPoint<Shell>(module, "cVelTclTk_Tk_Main");
    ASSERT_NE(shell, nullptr);
    char word[] = "~tk";
    char *argv[] = {word, nullptr};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(shell(1, argv, nullptr, nullptr), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("The Tk shell cannot run: "), std::string::npos);
#else
    GTEST_SKIP() << "built without libVelTclTk";
#endif
}

} // namespace
