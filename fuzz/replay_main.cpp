// replay_main.cpp --
//
//	Stands in for libFuzzer where the targets are built with the ordinary
//	compilers: runs LLVMFuzzerTestOneInput once on every file named on the
//	command line, and on every file of every directory named there (sorted,
//	so a failure always points at the same file). A crash or sanitizer
//	report ends the run as it would end a fuzzing run.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fs = std::filesystem;

namespace {

// collectInputs --
//   The files to replay, as absolute paths: a target may change directory.
bool collectInputs(const char *argument, std::vector<fs::path> &inputs)
{
    std::error_code error;
    fs::path path = fs::absolute(argument, error);
    if (fs::is_directory(path, error)) {
        std::vector<fs::path> found;
        for (const fs::directory_entry &entry : fs::directory_iterator(path, error))
            if (entry.is_regular_file()) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
        return !error;
    }
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    std::fprintf(stderr, "replay: %s is neither a file nor a directory\n", argument);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
        if (!collectInputs(argv[i], inputs)) return 2;
    for (const fs::path &input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
            return 2;
        }
        std::fprintf(stderr, "replay: %s\n", input.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "replay: %zu inputs ran\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
