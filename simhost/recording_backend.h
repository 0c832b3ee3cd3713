// recording_backend.h --
//
//	The backend of the unit tests. It records every host call in order,
//	answers queries from tables the test fills, and lets the test call the
//	callbacks a plug-in registered, as the host would.
//
//	A call is recorded as its function's name and its arguments printed
//	comma-separated ("cVelSetKey" "101,1"), so tests compare plain text.

#ifndef VELHOST_RECORDING_BACKEND_H
#define VELHOST_RECORDING_BACKEND_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend.h"

namespace velhost {

class RecordingBackend : public Backend {
public:
    struct Call {
        std::string function;
        std::string args;
    };
    struct Message {
        int level;
        std::string text;
    };
    // An answer of cVelGetValue or cVelEvalExpr.
    struct Value {
        int status = 0;
        int kind = 1;          // 1 number, 2 text
        double number = 0;
        std::string text;      // copied without a NUL when it fills the buffer
    };
    // An array parameter as cVelGetVectInfo and cVelGetVect report it.
    struct Vector {
        int type = 1;          // Part of the host's type codes: 1, 2, 4, 0, 3, -1
        std::vector<double> numbers;     // types 1 and 2, in storage order
        std::vector<std::string> texts;  // type 4, 8 characters each at most
        int status = 0;                  // what cVelGetVect returns
    };
    // A named list: 2 x count texts, as the host buffer holds them.
    struct List {
        int sizeStatus = 0;    // first call: 0 means "answer the size", else returned as is
        int fillStatus = 0;    // second call's return
        std::vector<std::string> texts;
    };
    struct Experiment {
        std::string name;
        std::vector<std::vector<double>> points;
    };

    RecordingBackend();   // installs itself
    ~RecordingBackend() override;  // puts the previous backend back

    // What was recorded.
    std::vector<Call> calls;
    std::string output;                // all host output, in order
    std::vector<Message> messages;     // velerrc and cVelSendErrorMessage
    std::vector<std::string> commands; // every cVelSendCommand line

    // callsTo --
    //   The arguments of every call to one function, in order.
    std::vector<std::string> callsTo(const std::string &function) const;
    void clear();

    // Answer tables. Missing entries answer as the defaults say.
    std::map<std::string, int> commandStatus;   // line -> status
    int defaultCommandStatus = 0;
    std::function<int(const std::string &)> onCommand;  // when set, answers instead
    std::map<std::string, Value> values;        // cVelGetValue item
    std::map<std::string, Value> expressions;   // cVelEvalExpr expression; plain numbers need none
    std::map<std::string, Vector> vectors;
    std::map<std::string, List> lists;
    std::map<std::string, std::pair<int, int>> filters;  // text -> status, count
    std::map<int, int> keys;                    // cVelSetKey writes, cVelGetKey reads
    std::map<int, int> graphics;                // GRINQR / GRINFO
    std::map<int, int> uiInquiries;             // UIINQR
    std::map<int, int> wpInquiries;             // WPINQR
    std::map<int, int> findWindow;              // cVelGraph_FindWn(a, ...) by a
    int cursor = 0;
    int menuStatus = 0;
    std::vector<Experiment> experiments;
    int experimentStatus = 1;                   // non-zero: success
    std::vector<int> pickedFirst, pickedSecond; // entity dump
    std::vector<int> dupFirst, dupSecond;       // duplicate dump
    std::vector<double> pickedXyz;              // 3 x count
    std::map<int, int> pickInquiries;

    // Callbacks the plug-in registered.
    std::map<int, VelProc> procs;
    std::map<int, VelProc2> procs2;
    VelPickProc pickProc = nullptr;
    VelKeyProc keyProc = nullptr;
    int callProc(int code);                    // -1 when none is registered
    int callProc2(int code, void *arg);        // -1 when none is registered

    // Backend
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
    void shareError(int code, int value) override;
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
    void record(const char *function, std::string args);
    int answerValue(const std::map<std::string, Value> &table, const char *key, double *number,
                    char *text, int *kind, size_t textSize);
    const Experiment *findExperiment(const char *name) const;

    Backend *previous_;
    std::vector<int> dumpFirst_, dumpSecond_;   // handed out by the dumps
    std::vector<double> dumpXyz_;
};

} // namespace velhost

#endif
