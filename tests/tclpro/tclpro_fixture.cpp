// tclpro_fixture.cpp --
//
//	The interpreter fixture of the loader and compiler tests.

#include "tclpro_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "tclpro.h"

namespace tbc_test {

void TclProTest::SetUp()
{
    interp = Tcl_CreateInterp();
    Tcl_Init(interp);
    ASSERT_EQ(Tbcload_Init(interp), TCL_OK);
    ASSERT_EQ(Compiler_Init(interp), TCL_OK);
    // Registering the packages lets other interpreters of the process get them through load with
    // an empty file name. The null for compiler means it cannot be loaded into a safe interpreter.
    Tcl_StaticPackage(interp, "tbcload", Tbcload_Init, Tbcload_SafeInit);
    Tcl_StaticPackage(interp, "compiler", Compiler_Init, nullptr);
}

void TclProTest::TearDown()
{
    Tcl_DeleteInterp(interp);
}

int TclProTest::eval(const std::string &script)
{
    return Tcl_EvalEx(interp, script.data(), static_cast<int>(script.size()), TCL_EVAL_GLOBAL);
}

int TclProTest::bceval(const std::string &image)
{
    // The image is passed as one word with its length, so its braces, backslashes and newlines
    // never meet the Tcl parser. Tcl_EvalObjv needs the caller to hold a reference to each word.
    Tcl_Obj *words[2] = {Tcl_NewStringObj("tbcload::bceval", -1),
                         Tcl_NewStringObj(image.data(), static_cast<int>(image.size()))};
    for (Tcl_Obj *w : words) Tcl_IncrRefCount(w);
    int code = Tcl_EvalObjv(interp, 2, words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj *w : words) Tcl_DecrRefCount(w);
    return code;
}

std::string TclProTest::result() const
{
    return Tcl_GetStringResult(interp);
}

std::string TclProTest::var(const char *name) const
{
    const char *value = Tcl_GetVar(interp, name, TCL_GLOBAL_ONLY);
    // Tells an unset variable from an empty one.
    return value ? value : "<unset>";
}

ScratchDir::ScratchDir()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("tclpro-" + std::to_string(random()));
        // A name already taken makes create_directory return false, and the loop draws another.
        if (std::filesystem::create_directory(candidate)) dir_ = candidate.generic_string();
    }
    if (dir_.empty()) throw std::runtime_error("no scratch directory");
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // The error_code form does not throw, which a destructor must not do.
    std::filesystem::remove_all(dir_, ignored);
}

void ScratchDir::write(const std::string &name, const std::string &text) const
{
    std::ofstream out(path(name), std::ios::binary);
    out << text;
    // Flushing here brings out a failed open or write, which the stream's destructor would
    // swallow.
    if (!out.flush()) throw std::runtime_error("cannot write " + path(name));
}

std::string ScratchDir::read(const std::string &name) const
{
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened reads as an empty string.
    text << in.rdbuf();
    return text.str();
}

} // namespace tbc_test
