// batch_runner_posix.cpp --
//
//	Runs, on POSIX, the Windows batch files the CAD launchers write, as far
//	as they use the command interpreter: "set NAME=VALUE" lines, plain or
//	quoted, empty lines, and command lines of quoted and bare words with an
//	optional "> file", split into arguments as a Windows program receives
//	them.
//	Nothing is ever handed to a shell: a command line becomes a program and
//	its argument vector, started with fork and execve, so that no character
//	of a word can change what runs.

#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform {

namespace {

// The wait status of a command that could not be run, as a shell reports
// a program it cannot find or a line it cannot read.
constexpr int kNotFoundStatus = 127 << 8;
constexpr int kSyntaxErrorStatus = 1 << 8;

using Environment = std::map<std::string, std::string>;

struct CommandLine {
    std::vector<std::string> words;  // program first
    std::string output;              // "> file" target, empty when none
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool equalsNoCase(const std::string &a, const char *b)
{
    return ::strcasecmp(a.c_str(), b) == 0;
}

// splitCommandLine --
//   Splits a command line into words and its redirection, as a program
//   started by the Windows command interpreter receives them: a double quote
//   toggles quoting and is dropped, 2n backslashes before it give n, 2n+1
//   give n and a literal quote; other backslashes are kept. Blanks and '>'
//   outside quotes end a word; the word after a '>' is the output file.
//   Returns false for a line whose '>' names no file.
bool splitCommandLine(const std::string &line, CommandLine &command)
{
    bool quoted = false, inWord = false, wantOutput = false, haveOutput = false;
    std::string word;
    auto endWord = [&]() {
        if (!inWord) return;
        if (wantOutput) {
            command.output = word;
            wantOutput = false;
            haveOutput = true;
        } else {
            command.words.push_back(word);
        }
        word.clear();
        inWord = false;
    };
    for (size_t at = 0; at < line.size(); ++at) {
        char c = line[at];
        if (c == '\\') {
            size_t run = line.find_first_not_of('\\', at);
            size_t count = (run == std::string::npos ? line.size() : run) - at;
            bool beforeQuote = run != std::string::npos && line[run] == '"';
            word.append(beforeQuote ? count / 2 : count, '\\');
            if (beforeQuote && count % 2 == 1) {
                word += '"';
                at = run;
            } else {
                at += count - 1;
            }
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && isBlank(c)) {
            endWord();
        } else if (!quoted && c == '>') {
            endWord();
            if (wantOutput || haveOutput) return false;
            wantOutput = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    endWord();
    return !wantOutput;
}

// nativeSearchPath --
//   A PATH written for the Windows command interpreter as the native list:
//   ';' separates, '\' is '/'. Empty items are dropped so that the working
//   directory is never searched by accident.
std::string nativeSearchPath(const std::string &value)
{
    std::string list;
    std::stringstream items(value);
    std::string item;
    while (std::getline(items, item, ';')) {
        if (item.empty()) continue;
        if (!list.empty()) list += ':';
        list += nativePath(item);
    }
    return list;
}

// percentsRead --
//   A batch file's "%%" is one "%" (the interpreter's first reading of a
//   line); the runner expands no variables.
std::string percentsRead(const std::string &text)
{
    std::string read;
    for (size_t at = 0; at < text.size(); ++at) {
        read += text[at];
        if (text[at] == '%' && at + 1 < text.size() && text[at + 1] == '%') ++at;
    }
    return read;
}

// applySetLine --
//   Applies one "set NAME=VALUE" or "set "NAME=VALUE"" line; false when the
//   line is no set line. In the quoted form, as for the interpreter, the
//   assignment is what lies between the first quote and the last one.
bool applySetLine(const std::string &line, Environment &environment)
{
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.size() < start + 4) return false;
    if (::strncasecmp(line.c_str() + start, "set", 3) != 0 || !isBlank(line[start + 3]))
        return false;
    std::string assignment = percentsRead(line.substr(line.find_first_not_of(" \t", start + 3)));
    if (!assignment.empty() && assignment[0] == '"') {
        size_t last = assignment.rfind('"');
        assignment = assignment.substr(1, last == 0 ? std::string::npos : last - 1);
    }
    size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) return true;  // nothing to set
    std::string name = assignment.substr(0, equals);
    std::string value = assignment.substr(equals + 1);
    if (equalsNoCase(name, "PATH")) {
        environment["PATH"] = nativeSearchPath(value);
    } else {
        environment[name] = value;
    }
    return true;
}

Environment inheritedEnvironment()
{
    Environment environment;
    for (char **entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char *equals = std::strchr(*entry, '=');
        if (equals == nullptr) continue;
        environment[std::string(*entry, static_cast<size_t>(equals - *entry))] = equals + 1;
    }
    return environment;
}

bool isExecutable(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// findProgram --
//   The file a program word names: a word with a directory as written, a
//   bare name through the PATH the command runs with. Empty when not found.
std::string findProgram(const std::string &word, const Environment &environment)
{
    std::string program = nativePath(word);
    if (program.find('/') != std::string::npos) return program;
    auto path = environment.find("PATH");
    if (path == environment.end()) return "";
    std::stringstream items(path->second);
    std::string item;
    while (std::getline(items, item, ':')) {
        if (item.empty()) continue;
        std::string candidate = item + (item.back() == '/' ? "" : "/") + program;
        if (isExecutable(candidate)) return candidate;
    }
    return "";
}

// runCommand --
//   Starts the command and waits for it; returns its wait status.
int runCommand(const CommandLine &command, const Environment &environment)
{
    if (command.words.empty()) return kSyntaxErrorStatus;
    std::string program = findProgram(command.words[0], environment);
    std::string output = nativePath(command.output);
    if (program.empty()) {
        // The interpreter opens the output file before it looks for the
        // program, so a missing program still leaves an empty file.
        if (std::FILE *file = output.empty() ? nullptr : std::fopen(output.c_str(), "w"))
            std::fclose(file);
        return kNotFoundStatus;
    }

    // Everything the child needs is built before the fork.
    std::vector<std::string> variables;
    for (const auto &[name, value] : environment) variables.push_back(name + "=" + value);
    std::vector<char *> argv, envp;
    for (const std::string &word : command.words) argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    for (const std::string &variable : variables) envp.push_back(const_cast<char *>(variable.c_str()));
    envp.push_back(nullptr);

    pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (!output.empty()) {
            int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(1);
            ::close(fd);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

// runLine --
//   Runs one command line with the environment; its wait status, that of
//   a syntax error when the line cannot be split.
int runLine(const std::string &line, const Environment &environment)
{
    CommandLine command;
    if (!splitCommandLine(line, command)) return kSyntaxErrorStatus;
    return runCommand(command, environment);
}

} // namespace

int runCommandLine(const std::string &line)
{
    return runLine(line, inheritedEnvironment());
}

int runBatchFile(const std::string &file)
{
    std::ifstream in(nativePath(file), std::ios::binary);
    if (!in) return -1;
    Environment environment = inheritedEnvironment();
    int status = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (applySetLine(line, environment)) continue;
        status = runLine(line, environment);
    }
    return status;
}

} // namespace platform
