// test_translator.cpp --
//
//	Stands in for every outside program the CAD launchers start. It appends
//	what it was started with (program, arguments, the environment a launcher
//	sets up) to "translator.record" in the working directory, prints a
//	progress line on its console and writes the result file, which holds a
//	host comment naming it so that its read-back shows. What it is taken
//	for follows from its name and first argument:
//
//	  ug_inspect       prints TEST_UG_INSPECT as its first line (nothing
//	                   when unset);
//	  velconug         NX translator: "-f part", "-n 1" for HGF; writes
//	                   velconug.err instead for the part "nothing";
//	  vcnIdeas.cmd     I-DEAS script: "-model path", result path.hgf; also
//	                   as "vcnIdeas", the program a Windows script starts;
//	  pro_wait first   Pro/ENGINEER: -FILE: and -GT: (2 writes nothing);
//	  otherwise        a translator whose second argument is the result.
//
//	TEST_SEEN_BATCH names a batch file to copy to NAME.seen while it runs;
//	TEST_EXIT gives the exit status; TEST_RESULT "none" writes no result
//	file, "empty" an empty one, as failing translators do.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char *const kRecordedVariables[] = {"PATH", "CNEXTOUTPUT", "CATDefaultEnvironment",
                                         "CATUserSettingPath", "PSDIR", "P_SCHEMA"};

// record --
//   Appends the program, its arguments, the recorded variables and the
//   working directory to translator.record.
void record(const std::vector<std::string> &words)
{
    std::ofstream out("translator.record", std::ios::app);
    out << "program=" << words[0] << "\n";
    for (size_t i = 1; i < words.size(); ++i) out << "arg=" << words[i] << "\n";
    for (const char *name : kRecordedVariables) {
        const char *value = std::getenv(name);
        out << name << "=" << (value ? value : "(unset)") << "\n";
    }
    char directory[4096];
    if (::getcwd(directory, sizeof directory)) out << "cwd=" << directory << "\n";
}

std::string baseName(const std::string &path)
{
    size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string native(std::string path)
{
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}

// option --
//   The word after `flag`, or (`joined`) the rest of a word that starts
//   with `flag`; empty when there is none.
std::string option(const std::vector<std::string> &words, const std::string &flag, bool joined)
{
    for (size_t i = 1; i < words.size(); ++i) {
        if (joined && words[i].rfind(flag, 0) == 0) return words[i].substr(flag.size());
        if (!joined && words[i] == flag && i + 1 < words.size()) return words[i + 1];
    }
    return "";
}

bool has(const std::vector<std::string> &words, const std::string &word)
{
    for (size_t i = 1; i < words.size(); ++i)
        if (words[i] == word) return true;
    return false;
}

// resultFile --
//   The result file this program is to write; empty for none.
std::string resultFile(const std::vector<std::string> &words)
{
    std::string name = baseName(words[0]);
    if (name == "velconug") {
        std::string part = option(words, "-f", false);
        if (part == "nothing") return "velconug.err";
        return part + (has(words, "-n") ? ".hgf" : ".aaa");
    }
    if (name == "vcnIdeas.cmd" || name == "vcnIdeas")
        return native(option(words, "-model", false)) + ".hgf";
    if (words.size() > 1 && words[1] == "pro_wait") {
        std::string type = option(words, "-GT:", true);
        if (type == "2") return "";
        return option(words, "-FILE:", true) + (type == "1" ? ".aaa" : ".hgf");
    }
    return words.size() > 2 ? words[2] : "";
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> words(argv, argv + argc);
    record(words);
    if (const char *batch = std::getenv("TEST_SEEN_BATCH")) {
        std::error_code ignored;
        std::filesystem::copy_file(batch, std::string(batch) + ".seen",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    if (baseName(words[0]) == "ug_inspect") {
        if (const char *line = std::getenv("TEST_UG_INSPECT")) std::printf("%s\n", line);
    } else {
        std::string result = resultFile(words);
        const char *failure = std::getenv("TEST_RESULT");
        std::string how = failure ? failure : "";
        if (!result.empty() && how == "empty") {
            std::ofstream{result};
        } else if (!result.empty() && how != "none") {
            std::ofstream(result) << "/COM,translated part " << baseName(result) << "\n";
            std::printf("test translator: %s written\n", baseName(result).c_str());
        }
    }
    const char *status = std::getenv("TEST_EXIT");
    return status ? std::atoi(status) : 0;
}
