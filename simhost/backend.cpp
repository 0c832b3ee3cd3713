// backend.cpp --
//
//	Default answers of the Backend interface: nothing is modelled, every
//	query fails or reads zero, every action is dropped. A backend overrides
//	what it models.

#include "backend.h"

#include <cstdio>

namespace velhost {

int Backend::sendCommand(const char *) { return 0; }
// Answers 3 and leaves number, text and kind untouched, so a caller has to look at the status
// before reading any of them.
int Backend::getValue(const char *, double *, char *, int *) { return 3; }
int Backend::evalExpr(const char *, double *, char *, int *) { return 3; }
// Returns 0 where getVect returns 3, so the "nothing there" answer is carried by type -1 and count
// 0 rather than by the status.
int Backend::getVectInfo(const char *, int *type, int *count)
{
    *type = -1;
    *count = 0;
    return 0;
}
int Backend::getVect(void *, const char *) { return 3; }
// The buffer is not written, not even with a terminating NUL; count 0 tells the caller there is
// nothing in it to read.
int Backend::getList(const char *, int *count, char *, int)
{
    *count = 0;
    return 3;
}
int Backend::getFilter(const char *, int, int *count)
{
    *count = 0;
    return 0;
}

// The text goes out through fputs and not as a printf format, so a percent sign in it is printed
// as it stands.
void Backend::print(const std::string &text) { std::fputs(text.c_str(), stdout); }
void Backend::printFlush(const std::string &text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}
void Backend::writeOut(const char *text, int end)
{
    std::fputs(text, stdout);
    // Only the value 1 ends the line; with 0 or 2, for example, the next output continues on the
    // same line.
    if (end == 1) std::fputc('\n', stdout);
}
void Backend::message(int level, const char *text) { std::printf("message %d: %s\n", level, text); }
// The call to message is virtual, so a backend that overrides message alone receives the error
// messages too.
void Backend::errorMessage(int level, const char *text) { message(level, text); }
void Backend::shareError(int, int) {}

// The value is dropped, so getKey still reads 0 after a setKey unless a backend overrides both.
void Backend::setKey(int, int) {}
int Backend::getKey(int) { return 0; }
void Backend::setProc(int, VelProc) {}
void Backend::setProc2(int, VelProc2) {}

int Backend::grInqr(int) { return 0; }
void Backend::grInfo(int, int) {}
void Backend::grCurs(int) {}
int Backend::getCursor() { return 0; }
int Backend::uiInqr(int) { return 0; }
int Backend::wpInqr(int) { return 0; }
int Backend::menuCommand(int) { return 0; }
void Backend::uidlPop() {}
void Backend::loadHelpFile(const char *, int, int) {}
void Backend::changeSense(int, int) {}
void Backend::setHardCopy(int, const char *, const char *, const char *, int, int) {}
void Backend::setResource(const char *, const char *) {}

int Backend::graphFindWn(int, int) { return 0; }
void Backend::graphKeyEvent(VelKeyProc) {}
void Backend::graphicsActiveWin(int) {}
void Backend::graphicsDynamic(int) {}
void Backend::graphicsModelLight(const char *) {}
void Backend::graphicsRate(int) {}
void Backend::graphicsZoom(const char *) {}

// The callback is neither kept nor called, so no pick is ever reported by this default.
void Backend::pickEntity(int, int, int, int, int, int, int, VelPickProc) {}
void Backend::pickEntityDone() {}
void Backend::pickEntityDump(int *count, int **first, int **second)
{
    *count = 0;
    *first = nullptr;
    *second = nullptr;
}
void Backend::pickEntityDumpDup(int *count, int **first, int **second)
{
    // Dispatches virtually: an override of pickEntityDump also answers this query until this one
    // is overridden as well.
    pickEntityDump(count, first, second);
}
void Backend::pickEntityInfo(int, int) {}
int Backend::pickEntityInqr(int) { return 0; }
void Backend::pickEntityNextDup() {}
void Backend::pickEntityPickAll() {}
void Backend::pickEntityPrevDup() {}
void Backend::pickEntityRange(int, int, int, int *) {}
void Backend::pickEntityReset() {}
void Backend::pickEntityRestart(int *) {}
void Backend::pickXyz(int, int, int, int, VelPickProc) {}
void Backend::pickXyzDone() {}
void Backend::pickXyzDump(int *count, double **coordinates)
{
    *count = 0;
    *coordinates = nullptr;
}
void Backend::pickXyzInfo(int, int) {}
int Backend::pickXyzInqr(int) { return 0; }
void Backend::pickXyzAdd(double *) {}
void Backend::pickXyzReset() {}

int Backend::expNameCount(int, int *longestName, int *nameCount)
{
    *longestName = 0;
    *nameCount = 0;
    return 0;
}
int Backend::expNameList(int, char **, int) { return 0; }
int Backend::expPointCount(int, int, int *pointCount)
{
    *pointCount = 0;
    return 0;
}
int Backend::fittedPointSize(int, const char *, int, int) { return 0; }
int Backend::fittedPoint(int, const char *, int, int, double *, int *valueCount)
{
    *valueCount = 0;
    return 0;
}

namespace {
Backend fallbackBackend;
// Starts at the fallback, so backend() has a target before the first setBackend.
Backend *installed = &fallbackBackend;
} // namespace

// Null puts the fallback back. The object is not owned or deleted here, so the caller keeps it
// alive while it is installed; passing the returned pointer back later restores the earlier state.
Backend *setBackend(Backend *next)
{
    Backend *previous = installed;
    installed = next ? next : &fallbackBackend;
    return previous;
}

Backend &backend() { return *installed; }

} // namespace velhost
