// uidl_convert_fuzz.cpp --
//
//	Fuzz target of the UIDL converter: the input is a UIDL file of the
//	scratch directory, converted there with both error logs on. No
//	interpreter is set up, so failures only set the return code.

#include <cstdint>

#include "fuzz_support.h"
#include "uidl_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = velfuzz::writeScratchFile("menu.uidl", data, size);
    const char *argv[] = {"vel_vozaviradav", "-E", "file", "-E", "disp",
                          "-F", "errors.log", "-f", path.c_str()};
    uidl::uidl_convert(nullptr, static_cast<int>(sizeof argv / sizeof argv[0]), argv);
    return 0;
}
