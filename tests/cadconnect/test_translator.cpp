// test_translator.cpp --
//
//	Stands in for the CAD translators the launchers start. It appends what
//	it was started with (program, arguments, the environment a launcher
//	sets up) to "translator.record" in the working directory, prints a
//	progress line on its console and writes the result file, which holds a
//	host comment naming the part so that its read-back shows.
//
//	The result file is the output file argument (the third word of the
//	translators' command lines).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const char *const recordedVariables[] = {"PATH", "CNEXTOUTPUT", "CATDefaultEnvironment",
                                         "CATUserSettingPath", "PSDIR", "P_SCHEMA"};

void record(int argc, char **argv)
{
    std::ofstream out("translator.record", std::ios::app);
    out << "program=" << argv[0] << "\n";
    for (int i = 1; i < argc; ++i) out << "arg=" << argv[i] << "\n";
    for (const char *name : recordedVariables) {
        const char *value = std::getenv(name);
        out << name << "=" << (value ? value : "(unset)") << "\n";
    }
    char directory[4096];
    if (::getcwd(directory, sizeof directory)) out << "cwd=" << directory << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    record(argc, argv);
    if (argc < 3) return 2;
    std::string result = argv[2];
    std::ofstream(result) << "/COM,translated part " << result << "\n";
    std::printf("test translator: %s written\n", result.c_str());
    return 0;
}
