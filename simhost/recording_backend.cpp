// recording_backend.cpp --
//
//	Records host calls for the unit tests and answers from their tables.

#include "recording_backend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace velhost {

namespace {

// Stands in for the host during a test: a host call is logged in calls as a function name and one
// string of arguments, then answered from tables and status fields that the test can fill. Setters
// such as setKey, grInfo and setProc write to the same state that getKey, grInqr and callProc
// read, so a value set through the interface comes back through it. Output text and messages are
// also gathered separately. The recorder is the active backend from its construction to its
// destruction.
void appendArg(std::ostringstream &out, const char *text) { out << (text ? text : "(null)"); }
void appendArg(std::ostringstream &out, int number) { out << number; }
// The stream's default precision applies, so 0.1234567 is logged as 0.123457; expected strings in
// tests must use the rounded form.
void appendArg(std::ostringstream &out, double number) { out << number; }
// Used for callbacks, which callers pass as a comparison with nullptr: the log tells whether one
// was given, not its address, which would differ between runs.
void appendArg(std::ostringstream &out, bool set) { out << (set ? "set" : "null"); }

// argsOf --
//   The arguments of a call, comma-separated.
template <typename... Args>
std::string argsOf(const Args &...args)
{
    std::ostringstream out;
    // The fold runs from left to right, and the flag leaves out the comma before the first
    // argument: "A" and 3 give "A,3". Commas inside a text are not escaped.
    bool first = true;
    ((out << (first ? "" : ","), appendArg(out, args), first = false), ...);
    return out.str();
}

int lookup(const std::map<int, int> &table, int key, int otherwise = 0)
{
    // find is used instead of the index operator so that asking for an unknown key does not add it
    // to the table.
    auto found = table.find(key);
    return found == table.end() ? otherwise : found->second;
}

} // namespace

RecordingBackend::RecordingBackend() : previous_(setBackend(this)) {}

// Puts back the backend that setBackend returned at construction. Nested recorders must therefore
// end in reverse order, or a finished one would be installed again.
RecordingBackend::~RecordingBackend() { setBackend(previous_); }

void RecordingBackend::record(const char *function, std::string args)
{
    calls.push_back({function, std::move(args)});
}

// Gives the argument strings in call order, or an empty list if the function was not called.
std::vector<std::string> RecordingBackend::callsTo(const std::string &function) const
{
    std::vector<std::string> found;
    for (const Call &call : calls)
        if (call.function == function) found.push_back(call.args);
    return found;
}

// Empties the logs only. Answer tables, keys, registered callbacks, the cursor and picked items
// stay, so a test can set up first and clear afterwards.
void RecordingBackend::clear()
{
    calls.clear();
    output.clear();
    messages.clear();
    commands.clear();
}

// Lets a test fire a callback registered through setProc. A code that was not registered, or was
// registered with null, gives -1. The call itself is not logged.
int RecordingBackend::callProc(int code)
{
    auto found = procs.find(code);
    return found == procs.end() || !found->second ? -1 : found->second();
}

int RecordingBackend::callProc2(int code, void *arg)
{
    auto found = procs2.find(code);
    return found == procs2.end() || !found->second ? -1 : found->second(arg);
}

int RecordingBackend::sendCommand(const char *line)
{
    record("cVelSendCommand", argsOf(line));
    commands.emplace_back(line);
    // A handler set by the test overrides the status table. The line is already in commands by
    // then, so the handler finds it there as the last entry.
    if (onCommand) return onCommand(line);
    auto found = commandStatus.find(line);
    return found == commandStatus.end() ? defaultCommandStatus : found->second;
}

int RecordingBackend::answerValue(const std::map<std::string, Value> &table, const char *key,
                                  double *number, char *text, int *kind, size_t textSize)
{
    auto found = table.find(key);
    // An unknown key returns 3 and leaves the caller's outputs untouched.
    if (found == table.end()) return 3;
    const Value &value = found->second;
    *kind = value.kind;
    // Kind 1 writes the number alone and other kinds write the text alone; the other output keeps
    // its old content.
    if (value.kind == 1) {
        *number = value.number;
    } else {
        // The terminator is written only if room is left. With a size of 32, a text of 5
        // characters ends at text[5], while one of 40 fills all 32 bytes and has no terminator, so
        // a reader must bound it by the size.
        size_t length = std::min(value.text.size(), textSize);
        std::memcpy(text, value.text.data(), length);
        if (length < textSize) text[length] = '\0';
    }
    return value.status;
}

int RecordingBackend::getValue(const char *item, double *number, char *text, int *kind)
{
    record("cVelGetValue", argsOf(item));
    return answerValue(values, item, number, text, kind, 32);
}

int RecordingBackend::evalExpr(const char *expression, double *number, char *text, int *kind)
{
    record("cVelEvalExpr", argsOf(expression));
    // A plain number needs no table entry: it is its own value.
    char *end = nullptr;
    double literal = std::strtod(expression, &end);
    // A table entry wins over the literal reading, so a test can make even "5" fail. Without one,
    // "2.5" is consumed to its end and gives 2.5, while "2*3" stops at the asterisk and goes to
    // the table. Comparing end with the start keeps an empty expression from counting as 0.
    if (expressions.count(expression) == 0 && end != expression && *end == '\0') {
        *number = literal;
        *kind = 1;
        return 0;
    }
    return answerValue(expressions, expression, number, text, kind, 255);
}

// Returns the bytes the data needs, which a caller can use to size the memory for getVect. An
// unknown name gives type -1, count 0 and size 0.
int RecordingBackend::getVectInfo(const char *name, int *type, int *count)
{
    record("cVelGetVectInfo", argsOf(name));
    auto found = vectors.find(name);
    if (found == vectors.end()) {
        *type = -1;
        *count = 0;
        return 0;
    }
    const Vector &vector = found->second;
    *type = vector.type;
    if (vector.type == 4) {
        *count = static_cast<int>(vector.texts.size());
        // Each text takes 8 characters and a terminator, so three texts need 27 bytes.
        return *count * 9;
    }
    *count = static_cast<int>(vector.numbers.size());
    return *count * static_cast<int>(sizeof(double));
}

int RecordingBackend::getVect(void *destination, const char *name)
{
    record("cVelGetVect", argsOf(name));
    auto found = vectors.find(name);
    if (found == vectors.end()) return 3;
    const Vector &vector = found->second;
    if (vector.type == 4) {
        // For type 4 the destination is an array of pointers, one for each text, and each must
        // point to at least 9 bytes.
        char **texts = static_cast<char **>(destination);
        for (size_t k = 0; k < vector.texts.size(); ++k) {
            // Short texts are padded with blanks to 8 characters and longer ones are cut there:
            // "AB" arrives followed by six blanks.
            std::memset(texts[k], ' ', 8);
            std::memcpy(texts[k], vector.texts[k].data(), std::min<size_t>(8, vector.texts[k].size()));
            texts[k][8] = '\0';
        }
    } else if (!vector.numbers.empty()) {
        std::memcpy(destination, vector.numbers.data(), vector.numbers.size() * sizeof(double));
    }
    // The status is returned after the data has been copied, so a test can combine a failure
    // status with filled memory.
    return vector.status;
}

// Works in two steps: a call with a null buffer returns the needed size as a negative number, and
// a second call with a buffer fills it with the texts, each ended by a zero byte.
int RecordingBackend::getList(const char *item, int *count, char *buffer, int size)
{
    record("cVelGetList", argsOf(item, size));
    auto found = lists.find(item);
    if (found == lists.end()) {
        *count = 0;
        return 1;
    }
    // Texts are counted in pairs, so four texts give a count of 2.
    const List &list = found->second;
    *count = static_cast<int>(list.texts.size() / 2);
    int needed = 0;
    // Each text counts with its terminator: "AB" and "C" need 3 + 2 bytes, so the size call
    // returns -5. A nonzero sizeStatus replaces that answer.
    for (const std::string &text : list.texts) needed += static_cast<int>(text.size()) + 1;
    if (buffer == nullptr) return list.sizeStatus != 0 ? list.sizeStatus : -needed;
    // Only a positive fillStatus skips the copy; a negative one is returned after the buffer has
    // been filled.
    if (list.fillStatus > 0) return list.fillStatus;
    char *end = buffer + size;
    for (const std::string &text : list.texts) {
        // Stops at the first text that does not fit whole. With 4 bytes for "AB" and "C", only
        // "AB" is written, yet count still covers the full list.
        if (buffer + text.size() + 1 > end) break;
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        buffer += text.size() + 1;
    }
    return list.fillStatus;
}

// The type is logged but does not affect the answer. Each table entry holds the returned status
// first and the count second; an unknown filter gives 0 for both.
int RecordingBackend::getFilter(const char *filter, int type, int *count)
{
    record("cVelGetFilter", argsOf(filter, type));
    auto found = filters.find(filter);
    *count = found == filters.end() ? 0 : found->second.second;
    return found == filters.end() ? 0 : found->second.first;
}

void RecordingBackend::print(const std::string &text)
{
    record("cVel_printf", text);
    output += text;
}

void RecordingBackend::printFlush(const std::string &text)
{
    record("cVel_printff", text);
    output += text;
}

void RecordingBackend::writeOut(const char *text, int end)
{
    record("writeoutc", argsOf(text, end));
    output += text;
    // Only an end of 1 adds a line end to the output; other values are merely logged.
    if (end == 1) output += '\n';
}

void RecordingBackend::message(int level, const char *text)
{
    record("velerrc", argsOf(level, text));
    messages.push_back({level, text});
}

// Shares the messages list with message; only the function name in calls tells the two apart.
void RecordingBackend::errorMessage(int level, const char *text)
{
    record("cVelSendErrorMessage", argsOf(level, text));
    messages.push_back({level, text});
}

void RecordingBackend::shareError(int code, int value) { record("share_error", argsOf(code, value)); }

void RecordingBackend::setKey(int code, int value)
{
    record("cVelSetKey", argsOf(code, value));
    keys[code] = value;
}

int RecordingBackend::getKey(int code)
{
    record("cVelGetKey", argsOf(code));
    return lookup(keys, code);
}

void RecordingBackend::setProc(int code, VelProc proc)
{
    record("cVelSetProc", argsOf(code, proc != nullptr));
    // A null callback is stored too, which unregisters the code as far as callProc is concerned.
    procs[code] = proc;
}

void RecordingBackend::setProc2(int code, VelProc2 proc)
{
    record("cVelSetProc2", argsOf(code, proc != nullptr));
    procs2[code] = proc;
}

int RecordingBackend::grInqr(int key)
{
    record("GRINQR", argsOf(key));
    return lookup(graphics, key);
}

void RecordingBackend::grInfo(int key, int value)
{
    record("GRINFO", argsOf(key, value));
    graphics[key] = value;
}

void RecordingBackend::grCurs(int shape)
{
    record("GRCURS", argsOf(shape));
    cursor = shape;
}

int RecordingBackend::getCursor()
{
    record("GetVelCursor", "");
    return cursor;
}

int RecordingBackend::uiInqr(int key)
{
    record("UIINQR", argsOf(key));
    return lookup(uiInquiries, key);
}

int RecordingBackend::wpInqr(int key)
{
    record("WPINQR", argsOf(key));
    return lookup(wpInquiries, key);
}

int RecordingBackend::menuCommand(int id)
{
    record("cVelMenuCommand", argsOf(id));
    return menuStatus;
}

void RecordingBackend::uidlPop() { record("uidl_pop", ""); }

void RecordingBackend::loadHelpFile(const char *file, int a, int b)
{
    record("he_LoadNewHelpFile", argsOf(file, a, b));
}

void RecordingBackend::changeSense(int a, int b) { record("Change_Sense", argsOf(a, b)); }

void RecordingBackend::setHardCopy(int which, const char *printer, const char *driver,
                                   const char *port, int a, int b)
{
    record("cVelSetHardCopy", argsOf(which, printer, driver, port, a, b));
}

void RecordingBackend::setResource(const char *name, const char *value)
{
    record("cVelSetResource", argsOf(name, value));
}

int RecordingBackend::graphFindWn(int a, int b)
{
    record("cVelGraph_FindWn", argsOf(a, b));
    // Only the first argument selects the answer; the second is just logged.
    return lookup(findWindow, a);
}

void RecordingBackend::graphKeyEvent(VelKeyProc proc)
{
    record("cVelGraph_KeyEvent", argsOf(proc != nullptr));
    keyProc = proc;
}

void RecordingBackend::graphicsActiveWin(int n) { record("cVelGraphics_ActiveWin", argsOf(n)); }
void RecordingBackend::graphicsDynamic(int on) { record("cVelGraphics_Dynamic", argsOf(on)); }
void RecordingBackend::graphicsModelLight(const char *object)
{
    record("cVelGraphics_ModelLight", argsOf(object));
}
void RecordingBackend::graphicsRate(int n) { record("cVelGraphics_Rate", argsOf(n)); }
void RecordingBackend::graphicsZoom(const char *word) { record("cVelGraphics_Zoom", argsOf(word)); }

void RecordingBackend::pickEntity(int i1, int i2, int i3, int i4, int i5, int i6, int i7,
                                  VelPickProc proc)
{
    record("cVelPick_Entity", argsOf(i1, i2, i3, i4, i5, i6, i7, proc != nullptr));
    // pickXyz stores its callback in the same field, so the picking started last owns it.
    // pickEntityDone does not clear it.
    pickProc = proc;
}

void RecordingBackend::pickEntityDone() { record("cVelPick_EntityDone", ""); }

void RecordingBackend::pickEntityDump(int *count, int **first, int **second)
{
    record("cVelPick_EntityDump", "");
    // The caller receives pointers into these copies, so changing pickedFirst or pickedSecond
    // afterwards does not disturb them. They hold until the next entity dump of either kind. If
    // the lists differ in length, the shorter one sets the count.
    dumpFirst_ = pickedFirst;
    dumpSecond_ = pickedSecond;
    *count = static_cast<int>(std::min(dumpFirst_.size(), dumpSecond_.size()));
    *first = dumpFirst_.data();
    *second = dumpSecond_.data();
}

void RecordingBackend::pickEntityDumpDup(int *count, int **first, int **second)
{
    record("cVelPick_EntityDumpDup", "");
    // Uses the same copies as pickEntityDump, so pointers from an earlier dump must no longer be
    // read after this call.
    dumpFirst_ = dupFirst;
    dumpSecond_ = dupSecond;
    *count = static_cast<int>(std::min(dumpFirst_.size(), dumpSecond_.size()));
    *first = dumpFirst_.data();
    *second = dumpSecond_.data();
}

void RecordingBackend::pickEntityInfo(int a, int b) { record("cVelPick_EntityInfo", argsOf(a, b)); }

int RecordingBackend::pickEntityInqr(int n)
{
    record("cVelPick_EntityInqr", argsOf(n));
    return lookup(pickInquiries, n);
}

void RecordingBackend::pickEntityNextDup() { record("cVelPick_EntityNextDup", ""); }
void RecordingBackend::pickEntityPickAll() { record("cVelPick_EntityPickAll", ""); }
void RecordingBackend::pickEntityPrevDup() { record("cVelPick_EntityPrevDup", ""); }

void RecordingBackend::pickEntityRange(int first, int second, int count, int *items)
{
    // The items follow the three numbers in one string: 1, 2, 3 with items 10, 11 and 12 is logged
    // as "1,2,3,10,11,12".
    std::string args = argsOf(first, second, count);
    for (int k = 0; k < count; ++k) args += "," + std::to_string(items[k]);
    record("cVelPick_EntityRange", args);
}

void RecordingBackend::pickEntityReset() { record("cVelPick_EntityReset", ""); }

void RecordingBackend::pickEntityRestart(int *zero)
{
    // A null pointer is logged as -1, the same as a pointer to -1.
    record("cVelPick_EntityRestart", argsOf(zero ? *zero : -1));
}

void RecordingBackend::pickXyz(int i1, int i2, int i3, int i4, VelPickProc proc)
{
    record("cVelPick_XYZ", argsOf(i1, i2, i3, i4, proc != nullptr));
    pickProc = proc;
}

void RecordingBackend::pickXyzDone() { record("cVelPick_XYZDone", ""); }

void RecordingBackend::pickXyzDump(int *count, double **coordinates)
{
    record("cVelPick_XYZDump", "");
    // Dumping a copy keeps the caller's pointer valid while pickXyzAdd grows pickedXyz.
    // Coordinates lie in threes, so seven numbers count as two points.
    dumpXyz_ = pickedXyz;
    *count = static_cast<int>(dumpXyz_.size() / 3);
    *coordinates = dumpXyz_.data();
}

void RecordingBackend::pickXyzInfo(int a, int b) { record("cVelPick_XYZInfo", argsOf(a, b)); }

int RecordingBackend::pickXyzInqr(int n)
{
    record("cVelPick_XYZInqr", argsOf(n));
    return lookup(pickInquiries, n);
}

void RecordingBackend::pickXyzAdd(double *xyz)
{
    record("cVelPick_XYZAdd", argsOf(xyz[0], xyz[1], xyz[2]));
    // The added point shows up in the next pickXyzDump, but not in one already handed out.
    pickedXyz.insert(pickedXyz.end(), xyz, xyz + 3);
}

// Only logged: the points in pickedXyz remain, and a test that wants none must empty the list
// itself.
void RecordingBackend::pickXyzReset() { record("cVelPick_XYZReset", ""); }

const RecordingBackend::Experiment *RecordingBackend::findExperiment(const char *name) const
{
    for (const Experiment &experiment : experiments)
        if (experiment.name == name) return &experiment;
    // An unknown name falls back to the first experiment, so null comes back only when there are
    // none.
    return experiments.empty() ? nullptr : &experiments.front();
}

int RecordingBackend::expNameCount(int a, int *longestName, int *nameCount)
{
    record("MAT_GetNumExpNames", argsOf(a));
    size_t longest = 0;
    // The length leaves out the terminator: "AB" and "ABCD" give 4, so a name buffer needs 5
    // bytes.
    for (const Experiment &experiment : experiments) longest = std::max(longest, experiment.name.size());
    *longestName = static_cast<int>(longest);
    *nameCount = static_cast<int>(experiments.size());
    return experimentStatus;
}

int RecordingBackend::expNameList(int a, char **names, int nameCount)
{
    record("GetExperimentNameList_", argsOf(a, nameCount));
    // Copies no more names than the caller asked for or the table holds. Each names[k] must have
    // room for its name and the terminator.
    for (int k = 0; k < nameCount && k < static_cast<int>(experiments.size()); ++k)
        std::strcpy(names[k], experiments[static_cast<size_t>(k)].name.c_str());
    return experimentStatus;
}

// The count comes from the first experiment whatever a and b are.
int RecordingBackend::expPointCount(int a, int b, int *pointCount)
{
    record("GetNumberOfExperimentalDataPoints_", argsOf(a, b));
    *pointCount = experiments.empty() ? 0 : static_cast<int>(experiments.front().points.size());
    return experimentStatus;
}

int RecordingBackend::fittedPointSize(int a, const char *name, int b, int point)
{
    record("MAT_GetFittedExperimentalDataPointSize", argsOf(a, name, b, point));
    const Experiment *experiment = findExperiment(name);
    // Points are numbered from 0; a number out of range has size 0.
    if (!experiment || point < 0 || point >= static_cast<int>(experiment->points.size())) return 0;
    return static_cast<int>(experiment->points[static_cast<size_t>(point)].size());
}

int RecordingBackend::fittedPoint(int a, const char *name, int b, int point, double *values,
                                  int *valueCount)
{
    record("GetFittedExperimentalDataPoint_", argsOf(a, name, b, point));
    const Experiment *experiment = findExperiment(name);
    if (!experiment || point < 0 || point >= static_cast<int>(experiment->points.size())) return 0;
    const std::vector<double> &point_values = experiment->points[static_cast<size_t>(point)];
    // The caller's array must hold as many values as fittedPointSize reports for the same name and
    // point, since no size is passed here.
    std::copy(point_values.begin(), point_values.end(), values);
    *valueCount = static_cast<int>(point_values.size());
    return experimentStatus;
}

} // namespace velhost
