// session_commands.cpp --
//
//	The session commands of the simulated host: processors, output control
//	(/nopr, /go, /com, /out), input files (/inp, /eof), file handling
//	(/delete, *uilist), /clear, /exit, XHGF, and the display settings that
//	the stand-in accepts without drawing anything.
//
//	File commands take the host's fields name, extension and directory. A
//	name may be quoted; in the directory '\' is read as '/', and a separator
//	is added when the directory does not end in one.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_tables.h"
#include "text_util.h"

namespace velsim {

namespace {

// filePath --
//   The path of the file named by fields first (name), first+1 (extension)
//   and first+2 (directory) of a command.
std::string filePath(const Command &command, size_t first)
{
    std::string name = unquote(command.field(first));
    std::string extension = unquote(command.field(first + 1));
    std::string directory = unquote(command.field(first + 2));
    for (char &c : directory)
        if (c == '\\') c = '/';
    std::string path;
    if (!directory.empty()) path = directory.back() == '/' ? directory : directory + "/";
    path += name;
    if (!extension.empty()) path += "." + extension;
    return name.empty() ? std::string() : path;
}

const char *processorName(Processor processor)
{
    switch (processor) {
    case PREP7: return "PREP7";
    case SOLUTION: return "SOLUTION";
    case POST1: return "POST1";
    case AUX15: return "AUX15";
    default: return "BEGIN";
    }
}

template <Processor target>
int enterProcessor(SimHost &host, const Command &)
{
    host.processor = target;
    if (!host.quiet) host.output(std::string(" Entering ") + processorName(target) + ".\n");
    return 0;
}

int finish(SimHost &host, const Command &)
{
    Processor left = host.processor;
    host.processor = BEGIN;
    if (!host.quiet && left != BEGIN)
        host.output(std::string(" Leaving ") + processorName(left) + ": back at the BEGIN level.\n");
    host.raiseEvent(5);
    return 0;
}

int noPrint(SimHost &host, const Command &)
{
    host.quiet = true;
    return 0;
}

int goPrint(SimHost &host, const Command &)
{
    host.quiet = false;
    return 0;
}

// comment --
//   /com,text: the text after the command word and its separator, as written.
int comment(SimHost &host, const Command &command)
{
    size_t start = command.line.find_first_of(", \t");
    std::string text = start == std::string::npos ? std::string() : command.line.substr(start + 1);
    host.output(text + "\n");
    return 0;
}

// outputTo --
//   /out,name,ext,dir,append sends the output to a file; /out alone (or
//   /out,term) sends it back to standard output.
int outputTo(SimHost &host, const Command &command)
{
    std::string path = filePath(command, 1);
    if (equalsNoCase(path, "TERM")) path.clear();
    bool append = equalsNoCase(command.field(4), "APPEND");
    std::string errorText;
    if (!host.redirectOutput(path, append, errorText))
        return host.report(3, "Cannot open the output file " + path + ": " + errorText + ".");
    return 0;
}

int input(SimHost &host, const Command &command)
{
    std::string path = filePath(command, 1);
    if (path.empty()) return host.report(3, "/INPUT needs the name of a file.");
    if (host.inputDepth() >= SimHost::kMaxInputDepth)
        return host.report(3, "Input files are nested more than " + std::to_string(SimHost::kMaxInputDepth) +
                                  " deep; " + path + " is not read.");
    std::string errorText;
    std::unique_ptr<FileSource> file = FileSource::open(path, errorText);
    if (!file) return host.report(3, "Cannot open the input file " + path + ": " + errorText + ".");
    host.runSource(*file);
    return 0;
}

int endOfFile(SimHost &host, const Command &)
{
    host.endInput();
    return 0;
}

int deleteFile(SimHost &host, const Command &command)
{
    std::string path = filePath(command, 1);
    if (path.empty()) return host.report(3, "/DELETE needs the name of a file.");
    if (std::remove(path.c_str()) != 0)
        return host.report(2, "Cannot delete the file " + path + ": " + std::strerror(errno) + ".");
    return 0;
}

// listFile --
//   *uilist,name,ext,dir: prints a text file into the output.
int listFile(SimHost &host, const Command &command)
{
    std::string path = filePath(command, 1);
    if (path.empty()) return host.report(3, "*UILIST needs the name of a file.");
    std::string errorText;
    std::unique_ptr<FileSource> file = FileSource::open(path, errorText);
    if (!file) return host.report(3, "Cannot open the file " + path + ": " + errorText + ".");
    std::string line;
    while (file->readLine(line)) host.output(line + "\n");
    return 0;
}

int clearDatabase(SimHost &host, const Command &)
{
    host.parameters.clear();
    // Plot files are numbered for the session: a cleared model must not
    // overwrite the pictures of the one before.
    int nextPlot = host.geometry.plotOptions.nextFile;
    host.geometry = GeometryModel();
    host.geometry.plotOptions.nextFile = nextPlot;
    host.processor = BEGIN;
    if (!host.quiet) host.output(" Database cleared: no model and no parameters.\n");
    host.raiseEvent(2);
    return 0;
}

int exitSession(SimHost &host, const Command &)
{
    host.requestExit();
    return 0;
}

// readSolidModel --
//   XHGF,file reads a solid model in AUX15 on a real host; the stand-in has
//   no solid modeller, so it says so and reads nothing.
int readSolidModel(SimHost &host, const Command &command)
{
    if (host.processor != AUX15) return host.report(2, "XHGF is valid only in AUX15; the line is ignored.");
    return host.report(2, "This host cannot read solid model files: " + unquote(command.field(1)) +
                              " was not read.");
}

int accepted(SimHost &, const Command &) { return 0; }

const CommandEntry kCommands[] = {
    {"/PREP7", enterProcessor<PREP7>},
    {"/AUX15", enterProcessor<AUX15>},
    {"/SOLU", enterProcessor<SOLUTION>},
    {"/SOLUTION", enterProcessor<SOLUTION>},
    {"/POST1", enterProcessor<POST1>},
    {"FINISH", finish},
    {"FINI", finish},
    {"/NOPR", noPrint},
    {"/GO", goPrint},
    {"/COM", comment},
    {"/OUT", outputTo},
    {"/OUTPUT", outputTo},
    {"/INP", input},
    {"/INPUT", input},
    {"/EOF", endOfFile},
    {"/DELETE", deleteFile},
    {"*UILIST", listFile},
    {"/CLEAR", clearDatabase},
    {"/EXIT", exitSession},
    {"XHGF", readSolidModel},
    {"/VIEW", accepted},
    {"/PNUM", accepted},
    {"/NUM", accepted},
    {"/REPLOT", accepted},
};

} // namespace

std::span<const CommandEntry> sessionCommands() { return kCommands; }

} // namespace velsim
