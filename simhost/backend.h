// backend.h --
//
//	The interface behind libvelhost. Every exported host function forwards
//	to the installed Backend; the recording backend (unit tests) and the
//	simulated host (velkor-sim) are the two implementations. Each method
//	has the meaning of the host function of the same name; the defaults do
//	nothing and answer "nothing there", so a backend overrides what it
//	models. printf-style output arrives already formatted.

#ifndef VELHOST_BACKEND_H
#define VELHOST_BACKEND_H

#include <string>

#include "velkor_api.h"

namespace velhost {

class VELKOR_HOST_API Backend {
public:
    virtual ~Backend() = default;

    // Commands, values, parameters
    virtual int sendCommand(const char *line);
    virtual int getValue(const char *item, double *number, char *text, int *kind);
    virtual int evalExpr(const char *expression, double *number, char *text, int *kind);
    virtual int getVectInfo(const char *name, int *type, int *count);
    virtual int getVect(void *destination, const char *name);
    virtual int getList(const char *item, int *count, char *buffer, int size);
    virtual int getFilter(const char *filter, int type, int *count);

    // Output and messages
    virtual void print(const std::string &text);         // cVel_printf
    virtual void printFlush(const std::string &text);    // cVel_printff
    virtual void writeOut(const char *text, int end);
    virtual void message(int level, const char *text);   // velerrc
    virtual void errorMessage(int level, const char *text); // cVelSendErrorMessage
    virtual void shareError(int code, int value);

    // Keys and callbacks
    virtual void setKey(int code, int value);
    virtual int getKey(int code);
    virtual void setProc(int code, VelProc proc);
    virtual void setProc2(int code, VelProc2 proc);

    // Graphics state and GUI actions
    virtual int grInqr(int key);
    virtual void grInfo(int key, int value);
    virtual void grCurs(int shape);
    virtual int getCursor();
    virtual int uiInqr(int key);
    virtual int wpInqr(int key);
    virtual int menuCommand(int id);
    virtual void uidlPop();
    virtual void loadHelpFile(const char *file, int a, int b);
    virtual void changeSense(int a, int b);
    virtual void setHardCopy(int which, const char *printer, const char *driver,
                             const char *port, int a, int b);
    virtual void setResource(const char *name, const char *value);

    // Graphics windows
    virtual int graphFindWn(int a, int b);
    virtual void graphKeyEvent(VelKeyProc proc);
    virtual void graphicsActiveWin(int n);
    virtual void graphicsDynamic(int on);
    virtual void graphicsModelLight(const char *object);
    virtual void graphicsRate(int n);
    virtual void graphicsZoom(const char *word);

    // Picking
    virtual void pickEntity(int i1, int i2, int i3, int i4, int i5, int i6, int i7,
                            VelPickProc proc);
    virtual void pickEntityDone();
    virtual void pickEntityDump(int *count, int **first, int **second);
    virtual void pickEntityDumpDup(int *count, int **first, int **second);
    virtual void pickEntityInfo(int a, int b);
    virtual int pickEntityInqr(int n);
    virtual void pickEntityNextDup();
    virtual void pickEntityPickAll();
    virtual void pickEntityPrevDup();
    virtual void pickEntityRange(int first, int second, int count, int *items);
    virtual void pickEntityReset();
    virtual void pickEntityRestart(int *zero);
    virtual void pickXyz(int i1, int i2, int i3, int i4, VelPickProc proc);
    virtual void pickXyzDone();
    virtual void pickXyzDump(int *count, double **coordinates);
    virtual void pickXyzInfo(int a, int b);
    virtual int pickXyzInqr(int n);
    virtual void pickXyzAdd(double *xyz);
    virtual void pickXyzReset();

    // Curve-fitting data; a zero return is a failure
    virtual int expNameCount(int a, int *longestName, int *nameCount);
    virtual int expNameList(int a, char **names, int nameCount);
    virtual int expPointCount(int a, int b, int *pointCount);
    virtual int fittedPointSize(int a, const char *name, int b, int point);
    virtual int fittedPoint(int a, const char *name, int b, int point, double *values,
                            int *valueCount);
};

// setBackend, backend --
//   The backend every host function forwards to; never null (a do-nothing
//   backend stands in until one is installed). setBackend installs one
//   and returns the previous one.
VELKOR_HOST_API Backend *setBackend(Backend *backend);
VELKOR_HOST_API Backend &backend();

} // namespace velhost

#endif
