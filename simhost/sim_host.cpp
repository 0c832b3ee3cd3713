// sim_host.cpp --
//
//	The core of the simulated host: how a command line is taken apart and
//	dispatched, the input stack of nested /inp files, host output and its
//	redirection, messages with their level marks, the journal, and the
//	keys and callbacks the plug-ins register.

#include "sim_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "command_tables.h"
#include "geometry_commands.h"
#include "geometry_record_scan.h"
#include "geometry_records.h"
#include "geometry_vectors.h"
#include "text_util.h"

namespace velsim {

const std::string &Command::field(size_t n) const
{
    static const std::string empty;
    return n < fields.size() ? fields[n] : empty;
}

struct SimHost::Impl {
    std::map<std::string, CommandHandler> commands;   // by upper-case word
    std::vector<LineSource *> inputs;                 // innermost last
    OutputChannel standardOutput;
    std::unique_ptr<OutputChannel> outFile;           // the /out file, when there is one
    bool atLineStart = true;
    OutputChannel journal;
    bool journalFailed = false;
    bool outputLost = false;   // some output of the session could not be written
    std::map<int, VelProc> procs;
    std::map<int, VelProc2> procs2;
    std::set<int> eventsRunning;
    TildeHandler tilde;
    int levelSeen = 0;   // highest message level raised by the running command
    int depth = 0;       // commands running, nested
    bool endInput = false;
    bool exit = false;
};

namespace {

// escaped --
//   The journal form of a line: C escapes for control characters.
std::string escaped(const std::string &line)
{
    std::string text;
    for (char c : line) {
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        case '\\': text += "\\\\"; break;
        default:
            if (u < 0x20 || u == 0x7f) {
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", u);
                text += octal;
            } else {
                text += c;
            }
        }
    }
    return text;
}

// findOutsideQuotes --
//   Position of c outside single quotes, or npos.
size_t findOutsideQuotes(const std::string &text, char c)
{
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') quoted = !quoted;
        else if (text[i] == c && !quoted) return i;
    }
    return std::string::npos;
}

const char *levelMark(int level)
{
    switch (level) {
    case 1: return " *** NOTE ***";
    case 2: return " *** WARNING ***";
    case 3: return " *** ERROR ***";
    default: return " *** FATAL ***";
    }
}

} // namespace

SimHost::SimHost(const SimOptions &options) : impl_(std::make_unique<Impl>()), options_(options)
{
    graphicsKeys[7] = options.gui ? 1 : 0;
    addCommands(sessionCommands());
    addCommands(parameterCommands());
    addCommands(interfaceCommands());
    addCommands(geometryCommands());
    addCommands(recordCommands());
    addCommands(vectorCommands());
    addCommands(pickingCommands());
    impl_->standardOutput.attach(stdout, "standard output");
    if (!options.journalPath.empty()) {
        std::vector<platform::FileIdentity> inputs;
        platform::FileIdentity identity;
        if (options.inputFd >= 0 && platform::fileIdentity(options.inputFd, identity)) inputs.push_back(identity);
        std::string errorText;
        if (!impl_->journal.open(options.journalPath, false, inputs, errorText)) {
            impl_->journalFailed = true;
            report(3, "Cannot open the journal file " + options.journalPath + ": " + errorText + ".");
        }
    }
}

SimHost::~SimHost() { finishOutput(); }

bool SimHost::journalFailed() const { return impl_->journalFailed; }

void SimHost::addCommands(std::span<const CommandEntry> table)
{
    for (const CommandEntry &entry : table) impl_->commands[upperCase(entry.word)] = entry.handler;
}

void SimHost::setTildeHandler(TildeHandler handler) { impl_->tilde = std::move(handler); }

int SimHost::run(const std::string &line)
{
    journal(line);
    return runLines(line);
}

void SimHost::journal(const std::string &line)
{
    if (!impl_->journal.isOpen()) return;
    if (!impl_->journal.write(escaped(line) + "\n")) reportLostOutput();
}

// A line end inside the line (a plug-in may send one) ends a command.
int SimHost::runLines(const std::string &line)
{
    int status = 0;
    size_t start = 0;
    while (start <= line.size() && !impl_->exit) {
        size_t end = line.find_first_of("\r\n", start);
        if (end == std::string::npos) end = line.size();
        std::string piece = line.substr(start, end - start);
        if (!trim(piece).empty()) status = std::max(status, runOne(piece));
        start = end + 1;
    }
    // Output the command could not write makes it fail.
    if (impl_->depth == 0 && !flush()) status = 3;
    return status;
}

int SimHost::runOne(const std::string &text)
{
    return runCounted(text, [&] { return execute(text); });
}

// A record read straight from the input counts as one command.
void SimHost::runRecord(RecordReader reader, std::string_view line)
{
    struct Record {
        SimHost &host;
        RecordReader reader;
        std::string_view line;
    } record{*this, reader, line};
    // One reference captured: the call is made without allocating.
    runCounted(line, [&record] { return runNeutralRecord(record.host, record.reader, record.line); });
    if (impl_->depth == 0) flush();
}

// Runs one command's work: its status is the larger of what it returned
// and the highest message level it raised, which also counts for the
// command that runs it.
int SimHost::runCounted(std::string_view text, const std::function<int()> &work)
{
    int outerLevel = impl_->levelSeen;
    impl_->levelSeen = 0;
    ++impl_->depth;
    int status = 0;
    try {
        status = work();
    } catch (const std::bad_alloc &) {
        // A few characters can ask for gigabytes (*dim at its limits): the
        // command fails, the session goes on.
        status = report(3, "Not enough memory for the command " + std::string(text.substr(0, 64)) + ".");
    }
    --impl_->depth;
    status = std::clamp(std::max(status, impl_->levelSeen), 0, 3);
    impl_->levelSeen = std::max(outerLevel, status);
    return status;
}

// Takes one command apart and runs it: comments, the leading ')', tilde
// commands, assignments, then the command tables.
int SimHost::execute(const std::string &text)
{
    std::string body = trim(text);
    if (!body.empty() && body[0] == ')') body = trim(body.substr(1));
    if (body.empty() || body[0] == '!') return 0;
    if (body[0] == '~') {
        if (!impl_->tilde) {
            std::string word = body.substr(0, body.find_first_of(", \t"));
            return report(2, upperCase(word) + " is not a recognized command; the line is ignored.");
        }
        // The plug-in gets the line as written, trailing blanks included.
        std::string line = text.substr(text.find('~'));
        flush();
        for (LineSource *input : impl_->inputs) input->beforePlugin();
        return impl_->tilde(line);
    }
    std::string word = body.substr(0, body.find_first_of(", \t"));
    std::string upper = upperCase(word);
    if (upper != "/COM") {
        size_t comment = findOutsideQuotes(body, '!');
        if (comment != std::string::npos) body = trim(body.substr(0, comment));
    }
    size_t equals = findOutsideQuotes(body, '=');
    if (equals != std::string::npos && looksLikeReference(body.substr(0, equals)))
        return assignParameter(*this, trim(body.substr(0, equals)), trim(body.substr(equals + 1)));

    Command command{body, splitFields(body)};
    command.fields[0] = word;
    auto found = impl_->commands.find(upper);
    if (found == impl_->commands.end())
        return report(2, upper + " is not a recognized command; the line is ignored.");
    return found->second(*this, command);
}

// Lines are taken as views of the source's buffer. Unless a journal
// records every line, the neutral-file records in the layout import's
// spelling that the buffer holds are read from it at once, and any other
// record in that spelling runs directly; everything else becomes a
// command.
void SimHost::runSource(LineSource &source)
{
    impl_->inputs.push_back(&source);
    std::string line;
    std::string_view view;
    while (!impl_->exit && !impl_->endInput) {
        if (!impl_->journal.isOpen()) {
            long lines = 0;
            size_t taken = readImportRecords(geometry, source.unreadBytes(), FileSource::kMaxLineLength, lines);
            if (taken > 0) {
                source.takeBytes(taken, lines);
                continue;
            }
        }
        if (!source.nextLine(view)) break;
        if (source.lastLineCut())
            report(2, "Line " + std::to_string(source.lineNumber()) + " of " + source.name() +
                          " is longer than " + std::to_string(FileSource::kMaxLineLength) +
                          " characters; the rest of it is ignored.");
        RecordReader reader = impl_->journal.isOpen() ? nullptr : neutralRecordReader(view);
        if (reader != nullptr) {
            runRecord(reader, view);
            continue;
        }
        line.assign(view);
        run(line);
    }
    impl_->inputs.pop_back();
    impl_->endInput = false;
}

bool SimHost::runFile(const std::string &path)
{
    std::string errorText;
    std::unique_ptr<FileSource> source = FileSource::open(path, errorText);
    if (!source) return false;
    runSource(*source);
    return true;
}

size_t SimHost::inputDepth() const { return impl_->inputs.size(); }

bool SimHost::readDataLine(std::string &line)
{
    if (impl_->inputs.empty() || impl_->exit) return false;
    return impl_->inputs.back()->readLine(line);
}

bool SimHost::readDataView(std::string_view &line)
{
    if (impl_->inputs.empty() || impl_->exit) return false;
    return impl_->inputs.back()->nextLine(line);
}

void SimHost::endInput() { impl_->endInput = true; }
void SimHost::requestExit() { impl_->exit = true; }
bool SimHost::exitRequested() const { return impl_->exit; }

// ---- Output and messages

OutputChannel &SimHost::currentOutput()
{
    return impl_->outFile ? *impl_->outFile : impl_->standardOutput;
}

void SimHost::output(const std::string &text)
{
    if (text.empty()) return;
    impl_->atLineStart = text.back() == '\n';
    if (!currentOutput().write(text)) reportLostOutput();
}

// Each channel's failure is reported once, where output still goes: a
// lost /out file or journal is closed and reported on standard output
// (the host's output goes there again), a lost standard output on the
// standard error. Returns whether it reported anything.
bool SimHost::reportLostOutput()
{
    bool reported = false;
    std::string reason;
    if (impl_->outFile && impl_->outFile->takeFailure(reason)) {
        std::string name = impl_->outFile->name();
        impl_->outFile.reset();
        impl_->atLineStart = true;
        impl_->outputLost = reported = true;
        report(3, "Cannot write the output file " + name + ": " + reason +
                      ". The output goes to standard output again.");
    }
    if (impl_->journal.takeFailure(reason)) {
        impl_->journal.close();
        impl_->outputLost = reported = true;
        report(3, "Cannot write the journal file " + options_.journalPath + ": " + reason +
                      ". The journal ends here.");
    }
    if (impl_->standardOutput.takeFailure(reason)) {
        impl_->outputLost = reported = true;
        impl_->levelSeen = 3;
        std::fprintf(stderr, "%s\nCannot write the standard output: %s.\n", levelMark(3), reason.c_str());
    }
    return reported;
}

int SimHost::report(int level, const std::string &text)
{
    std::string body = text;
    while (!body.empty() && body.back() == '\n') body.pop_back();
    if (!impl_->atLineStart) output("\n");
    if (level >= 1) output(std::string(levelMark(level)) + "\n");
    output(body + "\n");
    impl_->levelSeen = std::max(impl_->levelSeen, std::min(level, 3));
    return level;
}

// The file being read must not be emptied by writing to it.
std::vector<platform::FileIdentity> SimHost::inputIdentities() const
{
    std::vector<platform::FileIdentity> identities;
    platform::FileIdentity identity;
    for (const LineSource *input : impl_->inputs)
        if (input->identity(identity)) identities.push_back(identity);
    return identities;
}

bool SimHost::redirectOutput(const std::string &path, bool append, std::string &errorText)
{
    // What the old file holds goes out before the new one (maybe the same
    // file) is emptied.
    if (impl_->outFile && !impl_->outFile->flush()) reportLostOutput();
    std::unique_ptr<OutputChannel> next;
    if (!path.empty()) {
        next = std::make_unique<OutputChannel>();
        if (!next->open(path, append, inputIdentities(), errorText)) return false;
    }
    if (impl_->outFile && !impl_->outFile->close()) reportLostOutput();
    impl_->outFile = std::move(next);
    impl_->atLineStart = true;
    return true;
}

void SimHost::flushOutput()
{
    if (!currentOutput().flush()) reportLostOutput();
}

bool SimHost::flush()
{
    if (impl_->outFile) impl_->outFile->flush();
    impl_->standardOutput.flush();
    impl_->journal.flush();
    return !reportLostOutput();
}

bool SimHost::finishOutput()
{
    flush();
    if (impl_->outFile && !impl_->outFile->close()) reportLostOutput();
    impl_->outFile.reset();
    if (!impl_->journal.close()) reportLostOutput();
    if (!impl_->standardOutput.flush()) reportLostOutput();
    return !impl_->outputLost;
}

bool SimHost::outputLost() const { return impl_->outputLost; }

// Output from plug-ins goes out at once, for the reason sendCommand gives.
void SimHost::print(const std::string &text)
{
    output(text);
    flushOutput();
}

void SimHost::printFlush(const std::string &text)
{
    output(text);
    flushOutput();
}

void SimHost::writeOut(const char *text, int end)
{
    output(text ? text : "");
    if (end == 1) output("\n");
    flushOutput();
}

void SimHost::message(int level, const char *text)
{
    report(level, text ? text : "");
    flushOutput();
}
void SimHost::errorMessage(int level, const char *text) { message(level, text); }

// ---- Commands from the plug-ins

// A plug-in's command is in the journal before it runs, so the journal
// shows it even when the plug-in does not come back.
int SimHost::sendCommand(const char *line)
{
    if (!line) return 0;
    journal(line);
    if (!impl_->journal.flush()) reportLostOutput();
    int status = runLines(line);
    // A plug-in may print through a channel of its own (Tcl's puts): what
    // its command printed must come out first.
    flushOutput();
    return status;
}

// ---- Keys and callbacks

void SimHost::setKey(int code, int value) { keys[code] = value; }

int SimHost::getKey(int code)
{
    auto found = keys.find(code);
    return found == keys.end() ? 0 : found->second;
}

void SimHost::setProc(int code, VelProc proc)
{
    if (proc)
        impl_->procs[code] = proc;
    else
        impl_->procs.erase(code);
}

void SimHost::setProc2(int code, VelProc2 proc)
{
    if (proc)
        impl_->procs2[code] = proc;
    else
        impl_->procs2.erase(code);
}

bool SimHost::serviceEvents()
{
    auto found = impl_->procs.find(1);
    if (getKey(101) != 1 || found == impl_->procs.end()) return false;
    flush();   // the plug-in writes to the same terminal through its own buffers
    found->second();
    return true;
}

void SimHost::raiseEvent(int key)
{
    int slot = 100 + key;
    auto found = impl_->procs.find(slot);
    if (getKey(key) != 1 || getKey(slot) != 1 || found == impl_->procs.end()) return;
    // An event raised again by its own handler is not delivered twice.
    if (!impl_->eventsRunning.insert(slot).second) return;
    flush();
    found->second();
    impl_->eventsRunning.erase(slot);
}

bool SimHost::evaluateScript(const std::string &script, std::string &result, int &code)
{
    auto found = impl_->procs2.find(2);
    if (found == impl_->procs2.end()) return false;
    std::string buffer(kResultCapacity, ' ');
    EvalRequest request{0, script.c_str(), buffer.data()};
    flush();
    code = found->second(&request);
    result = buffer.c_str();   // up to the NUL after a short result
    return true;
}

} // namespace velsim
