// host_session_support.h -- the fixture of the imports through velkor-sim:
// a working directory "work" below the test's own, the host run on input
// lines with a journal, and what it left there.

#ifndef HOST_SESSION_SUPPORT_H
#define HOST_SESSION_SUPPORT_H

#include "cad_test_support.h"

#include "platform.h"

namespace cadtest {

class HostSession : public CadTest {
protected:
    void SetUp() override
    {
        CadTest::SetUp();
        fs::create_directory("work");
        fs::current_path("work");
    }

    // runHost --
    //   Runs velkor-sim on the input lines, its output into output.txt and
    //   its journal into journal.txt; true when it ended with status 0.
    bool runHost(const std::string &input, bool batch)
    {
        writeFile("input.txt", input);
        std::string line = "\"" + hostProgram() + "\" --journal journal.txt ";
        if (batch) line += "--batch ";
        line += "input.txt > output.txt";
        return platform::runCommandLine(line) == 0;
    }
    // output, journal --
    //   What the last runHost wrote to the output and to the journal.
    static std::string output() { return readFile("output.txt"); }
    static std::string journal() { return readFile("journal.txt"); }
    // workingFiles --
    //   The files of the working directory, sorted, one per line.
    static std::string workingFiles()
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(fs::current_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string list;
        for (const std::string &name : names) list += name + "\n";
        return list;
    }
    // contains --
    //   True when the text holds the part.
    static bool contains(const std::string &text, const std::string &part)
    {
        return text.find(part) != std::string::npos;
    }

private:
    // velkor-sim as the command interpreter is to find it.
    static std::string hostProgram()
    {
#ifdef _WIN32
        return fs::absolute(VELKOR_SIM_PATH).make_preferred().string();
#else
        return VELKOR_SIM_PATH;
#endif
    }
};

} // namespace cadtest

#endif
