// cif_test_support.h --
//
//	Helpers of the CIF import tests: start an import and read a CIF text
//	or a fixture file into it, as ~CIFIN would.

#ifndef CIFIMPORT_TEST_SUPPORT_H
#define CIFIMPORT_TEST_SUPPORT_H

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "cif_reader.h"
#include "geometry_build.h"
#include "import_state.h"
#include "scratch_directory.h"

namespace cifimport::test {

// A CIF text as an open file, in a scratch folder of its own. (The Windows
// C runtime's tmpfile() makes its files in one folder under names that
// clash between test processes running side by side.)
class CifTextFile {
public:
    explicit CifTextFile(const std::string &text)
    {
        std::string path = (folder_.path() / "text.cif").string();
        file_ = std::fopen(path.c_str(), "w+b");
        EXPECT_NE(file_, nullptr) << "cannot create " << path;
        if (file_ == nullptr) return;
        EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file_), text.size());
        std::rewind(file_);
    }
    ~CifTextFile()
    {
        if (file_ != nullptr) std::fclose(file_);
    }
    CifTextFile(const CifTextFile &) = delete;
    CifTextFile &operator=(const CifTextFile &) = delete;

    // get --
    //   The open file, positioned at its start; null when it could not be made.
    std::FILE *get() const { return file_; }

private:
    velkor_test::ScratchDirectory folder_{"cif_text_", false};
    std::FILE *file_ = nullptr;
};

// readCifText --
//   Resets the import with scale factor sf and reads text as a CIF file.
inline void readCifText(const std::string &text, double sf = 1.0)
{
    importState().options.scaleFactor = sf;
    resetImport();
    CifTextFile file(text);
    if (file.get() != nullptr) readCifFile(file.get(), importState());
}

// readCifFixture --
//   Resets the import and reads a file of tests/data/cifimport.
inline bool readCifFixture(const std::string &name, double sf = 1.0)
{
    importState().options.scaleFactor = sf;
    resetImport();
    std::FILE *file = std::fopen((std::string(CIFIMPORT_TEST_DATA) + "/" + name).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    readCifFile(file, importState());
    std::fclose(file);
    return true;
}

// buildCifText --
//   Reads text and constructs its geometry.
inline void buildCifText(const std::string &text, double sf = 1.0)
{
    readCifText(text, sf);
    buildGeometry();
}

} // namespace cifimport::test

#endif
