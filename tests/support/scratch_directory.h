// scratch_directory.h --
//
//	A fresh directory for one test's files. A test that passed leaves
//	nothing behind; a test that failed keeps its files for a look and says
//	where they are.

#ifndef VELKOR_TESTS_SCRATCH_DIRECTORY_H
#define VELKOR_TESTS_SCRATCH_DIRECTORY_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include "../windows/posix_compat.h"   // mkdtemp
#else
#include <unistd.h>
#endif

namespace velkor_test {

class ScratchDirectory {
public:
    // ScratchDirectory --
    //   Creates <temporary folder>/<prefix>XXXXXX (the prefix may hold
    //   blanks) and, when enter is true, makes it the working directory
    //   until the object goes; a directory that cannot be made fails the
    //   test.
    explicit ScratchDirectory(const std::string &prefix, bool enter = true)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a scratch directory " << pattern;
            return;
        }
        path_ = pattern;
        if (enter) {
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }

    // ~ScratchDirectory --
    //   Returns to the previous working directory; removes the directory
    //   when the running test has not failed, else prints its path.
    ~ScratchDirectory()
    {
        std::error_code ignored;
        if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
        if (path_.empty()) return;
        if (::testing::Test::HasFailure())
            std::cerr << "scratch files of the failed test kept in " << path_.string() << "\n";
        else
            std::filesystem::remove_all(path_, ignored);
    }

    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_, previous_;
};

}  // namespace velkor_test

#endif
