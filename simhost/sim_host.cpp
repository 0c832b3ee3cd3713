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
    std::FILE *out = stdout;
    bool outIsFile = false;
    bool atLineStart = true;
    std::FILE *journal = nullptr;
    bool journalFailed = false;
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

// The journal form of a line: C escapes for control characters.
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

// Position of c outside single quotes, or npos.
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
    addCommands(pickingCommands());
    if (!options.journalPath.empty()) {
        impl_->journal = std::fopen(options.journalPath.c_str(), "w");
        if (!impl_->journal) {
            impl_->journalFailed = true;
            report(3, "Cannot open the journal file " + options.journalPath + ": " + std::strerror(errno));
        }
    }
}

SimHost::~SimHost()
{
    flush();
    if (impl_->outIsFile) std::fclose(impl_->out);
    if (impl_->journal) std::fclose(impl_->journal);
}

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
    if (!impl_->journal) return;
    std::string entry = escaped(line) + "\n";
    std::fwrite(entry.data(), 1, entry.size(), impl_->journal);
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
    if (impl_->depth == 0) flush();
    return status;
}

int SimHost::runOne(const std::string &text)
{
    int outerLevel = impl_->levelSeen;
    impl_->levelSeen = 0;
    ++impl_->depth;
    int status = 0;
    try {
        status = execute(text);
    } catch (const std::bad_alloc &) {
        // A few characters can ask for gigabytes (*dim at its limits): the
        // command fails, the session goes on.
        status = report(3, "Not enough memory for the command " + text.substr(0, 64) + ".");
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

void SimHost::runSource(LineSource &source)
{
    impl_->inputs.push_back(&source);
    std::string line;
    while (!impl_->exit && !impl_->endInput && source.readLine(line)) {
        if (source.lastLineCut())
            report(2, "Line " + std::to_string(source.lineNumber()) + " of " + source.name() +
                          " is longer than " + std::to_string(FileSource::maxLineLength) +
                          " characters; the rest of it is ignored.");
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

void SimHost::endInput() { impl_->endInput = true; }
void SimHost::requestExit() { impl_->exit = true; }
bool SimHost::exitRequested() const { return impl_->exit; }

// ---- Output and messages

void SimHost::output(const std::string &text)
{
    if (text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), impl_->out);
    impl_->atLineStart = text.back() == '\n';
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

bool SimHost::redirectOutput(const std::string &path, bool append, std::string &errorText)
{
    std::FILE *file = stdout;
    if (!path.empty()) {
        file = std::fopen(path.c_str(), append ? "a" : "w");
        if (!file) {
            errorText = std::strerror(errno);
            return false;
        }
    }
    if (impl_->outIsFile) std::fclose(impl_->out);
    impl_->out = file;
    impl_->outIsFile = !path.empty();
    impl_->atLineStart = true;
    return true;
}

void SimHost::flush()
{
    std::fflush(impl_->out);
    std::fflush(stdout);
    if (impl_->journal) std::fflush(impl_->journal);
}

// Output from plug-ins goes out at once, for the reason sendCommand gives.
void SimHost::print(const std::string &text)
{
    output(text);
    std::fflush(impl_->out);
}

void SimHost::printFlush(const std::string &text)
{
    output(text);
    std::fflush(impl_->out);
}

void SimHost::writeOut(const char *text, int end)
{
    output(text ? text : "");
    if (end == 1) output("\n");
    std::fflush(impl_->out);
}

void SimHost::message(int level, const char *text)
{
    report(level, text ? text : "");
    std::fflush(impl_->out);
}
void SimHost::errorMessage(int level, const char *text) { message(level, text); }

// ---- Commands from the plug-ins

// A plug-in's command is in the journal before it runs, so the journal
// shows it even when the plug-in does not come back.
int SimHost::sendCommand(const char *line)
{
    if (!line) return 0;
    journal(line);
    if (impl_->journal) std::fflush(impl_->journal);
    int status = runLines(line);
    // A plug-in may print through a channel of its own (Tcl's puts): what
    // its command printed must come out first.
    std::fflush(impl_->out);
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
    std::string buffer(resultCapacity, ' ');
    EvalRequest request{0, script.c_str(), buffer.data()};
    flush();
    code = found->second(&request);
    result = buffer.c_str();   // up to the NUL after a short result
    return true;
}

} // namespace velsim
