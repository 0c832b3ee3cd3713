// host_exports.cpp --
//
//	The C functions of the host API, as libvelhost exports them: each one
//	forwards to the installed backend. printf-style output is formatted
//	here, once, so backends only ever see finished text.

#define VELKOR_BUILDING_HOST 1
#include "backend.h"

#include <cstdarg>
#include <cstdio>
#include <string>

using velhost::backend;

namespace {

// formatText --
//   Formats like vsnprintf into a string of whatever length it needs.
std::string formatText(const char *format, va_list args)
{
    va_list again;
    // The first vsnprintf below consumes args, and a va_list that has been walked can't be read
    // again. The copy, taken before that, is what the second pass for long texts reads.
    va_copy(again, args);
    // Texts of up to 511 characters are finished in one pass through this buffer. At 512 the
    // terminating NUL no longer fits, so the length test is strict and that text takes the second
    // pass.
    char small[512];
    int length = std::vsnprintf(small, sizeof small, format, args);
    std::string text;
    if (length < 0) {
        // A negative length means the formatting failed and the buffer can't be relied on, so the
        // caller's format goes out with its conversions unexpanded.
        text = format;
    } else if (static_cast<size_t>(length) < sizeof small) {
        text.assign(small, static_cast<size_t>(length));
    } else {
        // vsnprintf writes a NUL after the text and counts it in the size it is given, hence the
        // extra character, which the last resize drops. A text of 600 characters is written into
        // 601 and cut back to 600.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(length));
    }
    // Pairs with the va_copy above; args itself stays the caller's to end.
    va_end(again);
    return text;
}

} // namespace

extern "C" {

int cVelSendCommand(const char *line) { return backend().sendCommand(line); }
int cVelGetValue(const char *item, double *number, char *text, int *kind)
{
    // In the simulated host the result is 0 with kind 1 (number filled) or 2 (text filled,
    // capacity 32), and 3 with kind 0 when the item is unknown. Only the output that matches the
    // kind is written on success.
    return backend().getValue(item, number, text, kind);
}
int cVelEvalExpr(const char *expression, double *number, char *text, int *kind)
{
    return backend().evalExpr(expression, number, text, kind);
}
int cVelGetVectInfo(const char *name, int *type, int *count)
{
    // The simulated host returns the bytes the values take: 10 numbers give 80, 10 character
    // elements 90, at 8 characters and a NUL each. An unknown name gives type -1, count 0 and
    // result 0, and type and count must not be null.
    return backend().getVectInfo(name, type, count);
}
// The destination carries no size, so the caller has to learn it from cVelGetVectInfo first. For a
// character array the simulated host takes it as an array of char pointers, each to 9 writable
// bytes; numeric arrays are copied as consecutive doubles.
int cVelGetVect(void *destination, const char *name) { return backend().getVect(destination, name); }
int cVelGetList(const char *item, int *count, char *buffer, int size)
{
    // Meant to be called twice: with a null buffer the simulated host returns minus the bytes
    // needed, then fills a buffer of that size. One pair "A", "1" needs 4 bytes, so the first call
    // gives -4. A buffer that is too small gives 2, an unknown list 1.
    return backend().getList(item, count, buffer, size);
}
int cVelGetFilter(const char *filter, int type, int *count)
{
    return backend().getFilter(filter, type, count);
}

void cVel_printf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // The arguments are used up here, before va_end, and the backend receives a plain string.
    std::string text = formatText(format, args);
    va_end(args);
    backend().print(text);
}
void cVel_printff(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    backend().printFlush(text);
}
// Unlike the two printf functions, this one and the message functions below pass their text on
// unformatted, so a percent sign in it needs no doubling here.
void writeoutc(const char *text, int end) { backend().writeOut(text, end); }
void velerrc(int level, const char *text) { backend().message(level, text); }
void cVelSendErrorMessage(int level, const char *text) { backend().errorMessage(level, text); }
void share_error(int code, int value) { backend().shareError(code, value); }

void cVelSetKey(int code, int value) { backend().setKey(code, value); }
int cVelGetKey(int code) { return backend().getKey(code); }
void cVelSetProc(int code, VelProc proc) { backend().setProc(code, proc); }
// VelProc2 is a separate callback type, and functions with C linkage can't be overloaded, so it
// needs its own name.
void cVelSetProc2(int code, VelProc2 proc) { backend().setProc2(code, proc); }

// The key is read through its pointer here, so even a constant has to be passed as the address of
// an int, never as null.
int GRINQR(int *key) { return backend().grInqr(*key); }
void GRINFO(int *key, int *value) { backend().grInfo(*key, *value); }
void GRCURS(int *shape) { backend().grCurs(*shape); }
int GetVelCursor(void) { return backend().getCursor(); }
int UIINQR(int *key) { return backend().uiInqr(*key); }
int WPINQR(int *key) { return backend().wpInqr(*key); }
int cVelMenuCommand(int id) { return backend().menuCommand(id); }
void uidl_pop(void) { backend().uidlPop(); }
void he_LoadNewHelpFile(const char *file, int a, int b) { backend().loadHelpFile(file, a, b); }
void Change_Sense(int a, int b) { backend().changeSense(a, b); }
void cVelSetHardCopy(int which, const char *printer, const char *driver, const char *port, int a,
                     int b)
{
    backend().setHardCopy(which, printer, driver, port, a, b);
}
void cVelSetResource(const char *name, const char *value) { backend().setResource(name, value); }

int cVelGraph_FindWn(int a, int b) { return backend().graphFindWn(a, b); }
void cVelGraph_KeyEvent(VelKeyProc proc) { backend().graphKeyEvent(proc); }
void cVelGraphics_ActiveWin(int n) { backend().graphicsActiveWin(n); }
void cVelGraphics_Dynamic(int on) { backend().graphicsDynamic(on); }
void cVelGraphics_ModelLight(const char *object) { backend().graphicsModelLight(object); }
void cVelGraphics_Rate(int n) { backend().graphicsRate(n); }
void cVelGraphics_Zoom(const char *word) { backend().graphicsZoom(word); }

void cVelPick_Entity(int i1, int i2, int i3, int i4, int i5, int i6, int i7, VelPickProc proc)
{
    // All seven numbers are ints, so the compiler won't notice two of them swapped; their order
    // must match the backend's.
    backend().pickEntity(i1, i2, i3, i4, i5, i6, i7, proc);
}
void cVelPick_EntityDone(void) { backend().pickEntityDone(); }
void cVelPick_EntityDump(int *count, int **first, int **second)
{
    backend().pickEntityDump(count, first, second);
}
void cVelPick_EntityDumpDup(int *count, int **first, int **second)
{
    backend().pickEntityDumpDup(count, first, second);
}
void cVelPick_EntityInfo(int a, int b) { backend().pickEntityInfo(a, b); }
int cVelPick_EntityInqr(int n) { return backend().pickEntityInqr(n); }
void cVelPick_EntityNextDup(void) { backend().pickEntityNextDup(); }
void cVelPick_EntityPickAll(void) { backend().pickEntityPickAll(); }
void cVelPick_EntityPrevDup(void) { backend().pickEntityPrevDup(); }
void cVelPick_EntityRange(int first, int second, int count, int *items)
{
    backend().pickEntityRange(first, second, count, items);
}
void cVelPick_EntityReset(void) { backend().pickEntityReset(); }
void cVelPick_EntityRestart(int *zero) { backend().pickEntityRestart(zero); }
void cVelPick_XYZ(int i1, int i2, int i3, int i4, VelPickProc proc)
{
    backend().pickXyz(i1, i2, i3, i4, proc);
}
void cVelPick_XYZDone(void) { backend().pickXyzDone(); }
void cVelPick_XYZDump(int *count, double **coordinates) { backend().pickXyzDump(count, coordinates); }
void cVelPick_XYZInfo(int a, int b) { backend().pickXyzInfo(a, b); }
int cVelPick_XYZInqr(int n) { return backend().pickXyzInqr(n); }
void cVelPick_XYZAdd(double *xyz) { backend().pickXyzAdd(xyz); }
void cVelPick_XYZReset(void) { backend().pickXyzReset(); }

int MAT_GetNumExpNames(int a, int *longestName, int *nameCount)
{
    return backend().expNameCount(a, longestName, nameCount);
}
int GetExperimentNameList_(int a, char **names, int nameCount)
{
    return backend().expNameList(a, names, nameCount);
}
int GetNumberOfExperimentalDataPoints_(int a, int b, int *pointCount)
{
    return backend().expPointCount(a, b, pointCount);
}
int MAT_GetFittedExperimentalDataPointSize(int a, const char *name, int b, int point)
{
    return backend().fittedPointSize(a, name, b, point);
}
int GetFittedExperimentalDataPoint_(int a, const char *name, int b, int point, double *values,
                                    int *valueCount)
{
    return backend().fittedPoint(a, name, b, point, values, valueCount);
}

} // extern "C"
