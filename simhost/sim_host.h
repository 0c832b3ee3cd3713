// sim_host.h --
//
//	The simulated host behind velkor-sim: a small interpreter of the host's
//	command language and the state it works on (parameters, processor,
//	output redirection, the geometry model, keys and callbacks, filters,
//	curve-fitting data). It is a Backend, so the plug-ins reach it through
//	libvelhost exactly as they reach a real host.
//
//	Command handlers live in tables, one per concern (parameters and
//	session commands, geometry, ...). A handler receives the split command
//	and returns the host status of the command: 0 done, 1 note, 2 warning,
//	3 error. Handlers that read data lines after their command line (the
//	records of a neutral geometry file) take them from readDataLine.
//
//	The status of a command is the larger of what its handler returned and
//	the highest message level raised while it ran (commands it ran in turn
//	included), at most 3. That is what cVelSendCommand returns.

#ifndef VELSIM_SIM_HOST_H
#define VELSIM_SIM_HOST_H

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"
#include "expression.h"
#include "geometry_model.h"
#include "input_source.h"
#include "output_channel.h"
#include "parameters.h"
#include "picking_state.h"

namespace velsim {

class SimHost;
struct RecordHead;
// The reader of one neutral-file record (geometry_records.h).
using RecordReader = int (*)(SimHost &, const RecordHead &);

class SimHost;

// One command line as the interpreter split it.
struct Command {
    std::string line;                  // as it arrived, without its line end
    std::vector<std::string> fields;   // split at commas, blanks trimmed; fields[0] is the word
    // field --
    //   Field n (0 is the word), or "" when the command has fewer fields.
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
    int inputFd = -1;          // the session's input, which the journal must not replace
};

// One experimental data set of the curve fitting: points of equal or
// differing numbers of values, in the order they were given.
struct ExperimentSet {
    std::string name;
    std::vector<std::vector<double>> points;
};

class SimHost : public velhost::Backend {
public:
    // Handles a tilde command line (the whole line); returns its status.
    using TildeHandler = std::function<int(const std::string &line)>;
    static constexpr size_t kMaxInputDepth = 20;   // inputs open at once, standard input included

    explicit SimHost(const SimOptions &options);
    ~SimHost() override;

    // run --
    //   Runs one command line; returns its status. Every line is journaled
    //   first as it arrived, tilde commands included, so the journal shows a
    //   plug-in's command next to the lines it sent. Lines whose first word
    //   starts with '~' go to the tilde handler; data lines a handler reads
    //   with readDataLine are not journaled.
    int run(const std::string &line);
    // runSource --
    //   Runs every line of a source until its end, /eof or /exit.
    void runSource(LineSource &source);
    // runFile, inputDepth --
    //   Runs every line of a file; false when it could not be opened (the
    //   caller reports that).
    bool runFile(const std::string &path);
    size_t inputDepth() const;

    // readDataLine --
    //   For handlers: the next data line of the input that is running the
    //   current command. False at the end of that input.
    bool readDataLine(std::string &line);
    // readDataView --
    //   The same as a view of the input's buffer, valid until the next line
    //   is read.
    bool readDataView(std::string_view &line);

    // output --
    //   Host output: to standard output or where /out sends it.
    void output(const std::string &text);
    // report --
    //   A host message: " *** NOTE ***" (1), " *** WARNING ***" (2),
    //   " *** ERROR ***" (3) or " *** FATAL ***" (4 and above) on a line of
    //   its own, then the text; level 0 and below print the text alone.
    //   Returns the level, so a handler can write `return host.report(2, ...)`.
    int report(int level, const std::string &text);

    // evaluate --
    //   Expressions over the host's parameters.
    bool evaluate(const std::string &text, Value &value, std::string &error) const;
    // numberField --
    //   Field n of a command as a number (an expression); an empty field gives
    //   fallback. False after reporting an error naming the field.
    bool numberField(const Command &command, size_t n, double fallback, double &value);
    // integerField --
    //   The same for a whole number, truncated toward zero; values beyond the
    //   range of int are an error.
    bool integerField(const Command &command, size_t n, int fallback, int &value);
    // queryItem --
    //   A query item split at commas ("PARM,A,DIM,X"), as cVelGetValue and
    //   *get answer it; false when the host has no such item.
    bool queryItem(const std::vector<std::string> &fields, Value &value) const;

    // /nopr and /go: when quiet, the host's own responses are not printed
    // (messages and /com always are).
    bool quiet = false;
    // redirectOutput --
    //   /out: sends host output to a file; false (and the reason) when it
    //   cannot be opened or is a file being read, and the output stays where
    //   it was. An empty path sends it back to standard output.
    bool redirectOutput(const std::string &path, bool append, std::string &errorText);
    // endInput, requestExit, exitRequested --
    //   /eof ends the input file being read; /exit ends the session.
    void endInput();
    void requestExit();
    bool exitRequested() const;

    // serviceEvents --
    //   Calls procedure 1 (the event service of an embedded interpreter) when
    //   key 101 is 1 and the procedure is registered; returns whether it did.
    bool serviceEvents();
    // raiseEvent --
    //   A host event k (2 database cleared, 3 exit, 5 finish): runs procedure
    //   100+k when keys k and 100+k are 1 and the procedure is registered.
    void raiseEvent(int key);
    static constexpr size_t kResultCapacity = 255;
    // evaluateScript --
    //   Evaluates a script through script callback 2 (the evaluation that
    //   returns its result), with a result buffer of kResultCapacity blanks;
    //   false when no callback is registered.
    bool evaluateScript(const std::string &script, std::string &result, int &code);

    void setTildeHandler(TildeHandler handler);
    // journalFailed --
    //   True when the journal was asked for and could not be created.
    bool journalFailed() const;
    // flush --
    //   Writes out what the journal and the output hold so far; false when
    //   that found a write failure, now reported (a host error of the running
    //   command).
    bool flush();
    // finishOutput --
    //   Flushes and closes the /out file and the journal, reporting what
    //   fails; returns false when some output of the session could not be
    //   written, then or before.
    bool finishOutput();
    // outputLost --
    //   True once some output of the session could not be written.
    bool outputLost() const;

    const SimOptions &options() const { return options_; }
    Processor processor = BEGIN;
    Parameters parameters;
    GeometryModel geometry;

    // The host state the command tables and the API work on.
    std::map<int, int> keys;            // cVelSetKey / cVelGetKey
    std::map<int, int> graphicsKeys;    // GRINQR / GRINFO
    std::map<int, int> uiKeys, wpKeys;  // UIINQR, WPINQR (set with *inqr)
    std::set<std::string> filterNames;  // upper case, switched on with *filter
    std::vector<ExperimentSet> experiments;
    int cursor = 0;
    PickingState picking;               // picking in the graphics window, *pick and *key

    // addCommands --
    //   Adds a table of command handlers; later tables win for the same word.
    void addCommands(std::span<const CommandEntry> table);

    // Backend (the parts the simulated host models)
    int sendCommand(const char *line) override;
    int getValue(const char *item, double *number, char *text, int *kind) override;
    int evalExpr(const char *expression, double *number, char *text, int *kind) override;
    int getVectInfo(const char *name, int *type, int *count) override;
    int getVect(void *destination, const char *name) override;
    int getList(const char *item, int *count, char *buffer, int size) override;
    int getFilter(const char *filter, int type, int *count) override;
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
    void grCurs(int shape) override;
    int getCursor() override;
    int uiInqr(int key) override;
    int wpInqr(int key) override;
    int menuCommand(int id) override;
    void uidlPop() override;
    void loadHelpFile(const char *file, int a, int b) override;
    void changeSense(int a, int b) override;
    void setHardCopy(int which, const char *printer, const char *driver, const char *port,
                     int a, int b) override;
    void setResource(const char *name, const char *value) override;
    int graphFindWn(int a, int b) override;
    void graphKeyEvent(VelKeyProc proc) override;
    void graphicsActiveWin(int n) override;
    void graphicsDynamic(int on) override;
    void graphicsModelLight(const char *object) override;
    void graphicsRate(int n) override;
    void graphicsZoom(const char *word) override;
    void pickEntity(int i1, int i2, int i3, int i4, int i5, int i6, int i7,
                    VelPickProc proc) override;
    void pickEntityDone() override;
    void pickEntityDump(int *count, int **first, int **second) override;
    void pickEntityDumpDup(int *count, int **first, int **second) override;
    void pickEntityInfo(int a, int b) override;
    int pickEntityInqr(int n) override;
    void pickEntityNextDup() override;
    void pickEntityPickAll() override;
    void pickEntityPrevDup() override;
    void pickEntityRange(int first, int second, int count, int *items) override;
    void pickEntityReset() override;
    void pickEntityRestart(int *zero) override;
    void pickXyz(int i1, int i2, int i3, int i4, VelPickProc proc) override;
    void pickXyzDone() override;
    void pickXyzDump(int *count, double **coordinates) override;
    void pickXyzInfo(int a, int b) override;
    int pickXyzInqr(int n) override;
    void pickXyzAdd(double *xyz) override;
    void pickXyzReset() override;
    int expNameCount(int a, int *longestName, int *nameCount) override;
    int expNameList(int a, char **names, int nameCount) override;
    int expPointCount(int a, int b, int *pointCount) override;
    int fittedPointSize(int a, const char *name, int b, int point) override;
    int fittedPoint(int a, const char *name, int b, int point, double *values,
                    int *valueCount) override;

private:
    struct Impl;
    void journal(const std::string &line);
    OutputChannel &currentOutput();
    void flushOutput();
    bool reportLostOutput();
    std::vector<platform::FileIdentity> inputIdentities() const;
    int runLines(const std::string &line);
    int runOne(const std::string &text);
    void runRecord(RecordReader reader, std::string_view line);
    int runCounted(std::string_view text, const std::function<int()> &work);
    int execute(const std::string &text);
    const ExperimentSet *findExperiment(const char *name) const;

    std::unique_ptr<Impl> impl_;
    SimOptions options_;
};

} // namespace velsim

#endif
