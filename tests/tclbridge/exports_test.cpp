// exports_test.cpp --
//
//	The plug-in's exports as a host that loads it sees them: its dynamic
//	symbol table defines exactly its own names (the entry points, TclPro's
//	packages, TkEventInit), and every name the library exports, Tk's event
//	dispatcher included, resolves through dlsym on the library's handle:
//	Tk's names to Tk's own functions, which nothing of the library shadows.
//	The process has a host (libvelhost with the recording backend), so the
//	plug-in's host functions resolve when it loads.

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recording_backend.h"

namespace {

// namesOf --
//   The names of a comma-separated list.
std::vector<std::string> namesOf(const char *list)
{
    std::vector<std::string> names;
    std::stringstream stream(list);
    std::string name;
    while (std::getline(stream, name, ','))
        if (!name.empty()) names.push_back(name);
    return names;
}

// ownNames --
//   The library's own exports, and Tk's that it passes on.
std::vector<std::string> ownNames()
{
    std::vector<std::string> names;
    for (const char *list : {ENTRY_POINTS, TCLPRO_EXPORTS, OWN_TK_EXPORTS})
        for (const std::string &name : namesOf(list)) names.push_back(name);
    return names;
}

// definingFile --
//   The file of the shared object that defines an address; empty when
//   none.
std::string definingFile(void *address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "";
    return info.dli_fname;
}

class PluginExports : public testing::Test {
protected:
    void SetUp() override
    {
        handle = dlopen(PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override
    {
        // The plug-in is never unloaded (Tk does not survive it); dlclose
        // only drops this reference.
        if (handle != nullptr) dlclose(handle);
    }

    velhost::RecordingBackend host;
    void *handle = nullptr;
};

TEST_F(PluginExports, DynamicSymbolTableDefinesExactlyTheOwnNames)
{
    std::FILE *pipe = popen("nm -D --defined-only '" PLUGIN_PATH "'", "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> defined;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::stringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) defined.insert(name);
    }
    ASSERT_EQ(pclose(pipe), 0);
    std::vector<std::string> own = ownNames();
    EXPECT_EQ(defined, std::set<std::string>(own.begin(), own.end()));
}

TEST_F(PluginExports, OwnNamesResolveIntoTheLibrary)
{
    for (const std::string &name : ownNames())
        EXPECT_EQ(definingFile(dlsym(handle, name.c_str())), PLUGIN_PATH) << name;
}

TEST_F(PluginExports, TkDispatcherNamesResolveToTksOwnFunctions)
{
    for (const std::string &name : namesOf(TK_EXPORTS)) {
        std::string file = definingFile(dlsym(handle, name.c_str()));
        EXPECT_NE(file.find("libtk"), std::string::npos) << name << " from \"" << file << "\"";
    }
}

} // namespace
