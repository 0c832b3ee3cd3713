// sim_host.h --
//
//	The simulated host behind velkor-sim: a small interpreter of the host's
//	command language and the state it works on (parameters, processor,
//	output redirection, the geometry model). It is a Backend, so the
//	plug-ins reach it through libvelhost exactly as they reach a real host.
//
//	Command handlers live in tables, one per concern (parameters and
//	session commands, geometry, ...). A handler receives the split command
//	and returns the host status of the command: 0 done, 1 note, 2 warning,
//	3 error. Handlers that read data lines after their command line (the
//	records of a neutral geometry file) take them from readDataLine.

#ifndef VELSIM_SIM_HOST_H
#define VELSIM_SIM_HOST_H

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "backend.h"
#include "geometry_model.h"
#include "parameters.h"

namespace velsim {

class SimHost;

// One command line as the interpreter split it.
struct Command {
    std::string line;                  // as it arrived, without its line end
    std::vector<std::string> fields;   // split at commas, blanks trimmed; fields[0] is the word
    // Field n (0 is the word), or "" when the command has fewer fields.
    const std::string &field(size_t n) const;
};

using CommandHandler = int (*)(SimHost &host, const Command &command);

struct CommandEntry {
    const char *word;          // compared without case
    CommandHandler handler;
};

// Processor codes as "active,0,route" reports them.
enum Processor { BEGIN = 0, PREP7 = 17, SOLUTION = 21, POST1 = 31, AUX15 = 65 };

struct SimOptions {
    bool gui = false;          // graphics key 7 reads 1
    bool batch = false;        // RDINQR(10) reads 0
    std::string journalPath;   // empty: no journal
};

class SimHost : public velhost::Backend {
public:
    explicit SimHost(const SimOptions &options);
    ~SimHost() override;

    // Runs one command line; returns its status. Tilde commands are not
    // seen here: velkor-sim hands them to the plug-ins.
    int run(const std::string &line);
    // Runs every line of a stream (an input file, standard input); returns
    // false when it could not be read at all.
    bool runFile(const std::string &path);

    // For handlers: the next data line of the input that is running the
    // current command. False at the end of that input.
    bool readDataLine(std::string &line);

    // Host output: to standard output or where /out sends it.
    void output(const std::string &text);
    // A host message: " *** NOTE ***" (1), " *** WARNING ***" (2) or
    // " *** ERROR ***" (3) and the text; returns the level, so a handler can
    // write `return host.report(2, ...)`.
    int report(int level, const std::string &text);

    const SimOptions &options() const { return options_; }
    Processor processor = BEGIN;
    Parameters parameters;
    GeometryModel geometry;

    // Adds a table of command handlers; later tables win for the same word.
    void addCommands(std::span<const CommandEntry> table);

    // Backend (the parts the simulated host models)
    int sendCommand(const char *line) override;
    int getValue(const char *item, double *number, char *text, int *kind) override;
    int evalExpr(const char *expression, double *number, char *text, int *kind) override;
    int getVectInfo(const char *name, int *type, int *count) override;
    int getVect(void *destination, const char *name) override;
    void print(const std::string &text) override;
    void printFlush(const std::string &text) override;
    void writeOut(const char *text, int end) override;
    void message(int level, const char *text) override;
    void errorMessage(int level, const char *text) override;
    void setKey(int code, int value) override;
    int getKey(int code) override;
    void setProc(int code, VelProc proc) override;
    void setProc2(int code, VelProc2 proc) override;
    int grInqr(int key) override;
    void grInfo(int key, int value) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SimOptions options_;
};

} // namespace velsim

#endif
