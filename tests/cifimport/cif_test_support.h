// cif_test_support.h --
//
//	Helpers of the CIF import tests: start an import and read a CIF text
//	or a fixture file into it, as ~CIFIN would.

#ifndef CIFIMPORT_TEST_SUPPORT_H
#define CIFIMPORT_TEST_SUPPORT_H

#include <cstdio>
#include <string>

#include "cif_reader.h"
#include "geometry_build.h"
#include "import_state.h"

namespace cifimport::test {

// Resets the import with scale factor sf and reads text as a CIF file.
inline void readCifText(const std::string &text, double sf = 1.0)
{
    importState().options.scaleFactor = sf;
    resetImport();
    std::FILE *file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    readCifFile(file, importState());
    std::fclose(file);
}

// Resets the import and reads a file of tests/data/cifimport.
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

// Reads text and constructs its geometry.
inline void buildCifText(const std::string &text, double sf = 1.0)
{
    readCifText(text, sf);
    buildGeometry();
}

} // namespace cifimport::test

#endif
