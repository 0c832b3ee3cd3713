/*
 * velkor_api.h --
 *
 *	The API that the host program exports to its plug-ins, and the records
 *	that cross it. Every host (the real one, the stand-in host, a test
 *	program) exports exactly these C functions; the plug-ins resolve them
 *	by name when they are loaded and never bind to one implementation.
 *
 *	Status codes: 0 success, 1 note, 2 warning, 3 error (0 and 1 count as
 *	success). Message levels: 2 warning, 3 error.
 *
 *	Host and plug-in may each have a C runtime of their own (on Windows
 *	the host's universal one, the plug-ins' msvcrt.dll), so nothing a C
 *	runtime owns crosses here: no FILE *, no va_list, no errno, and no
 *	memory that the other side frees. Every text and array is a buffer of
 *	the caller's; the picking dumps lend the host's arrays, read only.
 */

#ifndef VELKOR_API_H
#define VELKOR_API_H

#include <stddef.h>
#include <stdint.h>

/*
 * VELKOR_HOST_API marks a function the host exports. The host's own build
 * defines VELKOR_BUILDING_HOST. On Windows the plug-ins see plain
 * declarations, not dllimport: each plug-in DLL defines a stub under every
 * name, which jumps to the function that the loading program exports
 * (platform/host_api.h), and the same plug-in code also links statically
 * into a test program that defines the host functions itself.
 */
#if defined(_WIN32)
#  if defined(VELKOR_BUILDING_HOST)
#    define VELKOR_HOST_API __declspec(dllexport)
#  else
#    define VELKOR_HOST_API
#  endif
#  define VELKOR_PLUGIN_EXPORT __declspec(dllexport)
#else
#  define VELKOR_HOST_API __attribute__((visibility("default")))
#  define VELKOR_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

/*
 * The host formats cVel_printf's arguments with its own C runtime: C99
 * formats (%zu, %lld), which glibc and Windows' universal C runtime both
 * read, and which MinGW checks under the name gnu_printf (its "printf" is
 * the older msvcrt's).
 */
#if defined(__MINGW32__)
#  define VELKOR_PRINTF_LIKE __attribute__((format(gnu_printf, 1, 2)))
#elif defined(__GNUC__)
#  define VELKOR_PRINTF_LIKE __attribute__((format(printf, 1, 2)))
#else
#  define VELKOR_PRINTF_LIKE
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Records passed across the interface (little-endian, natural alignment). */

typedef struct EvalRequest {   /* passed to script callback 2 */
    int32_t     resultLength;  /* out */
    const char *script;        /* in */
    char       *resultBuffer;  /* in/out: on entry, its characters up to the
                                  first NUL give its capacity */
} EvalRequest;

typedef struct PickEvent {
    int32_t  EventType;        /* 0 */
    int32_t  MouseButton;      /* 4 */
    int32_t  ButtonMask;       /* 8 */
    int32_t  ScreenX;          /* 12 */
    int32_t  ScreenY;          /* 16 */
    int32_t  EntityNumber;     /* 20 */
    int32_t  EntityType;       /* 24 */
    int32_t  padding0;         /* 28 */
    double   GlobalX;          /* 32 */
    double   GlobalY;          /* 40 */
    double   GlobalZ;          /* 48 */
    double   WpX;              /* 56 */
    double   WpY;              /* 64 */
    uint8_t  padding1[8];      /* 72 */
    int32_t  message;          /* 80 */
    int32_t  padding2;         /* 84 */
    uint64_t wParam;           /* 88 */
    int64_t  lParam;           /* 96 */
    uint8_t  unused[120];      /* 104 */
} PickEvent;

typedef struct KeyEvent {
    uint8_t  padding0[8];      /* 0 */
    int32_t  message;          /* 8 */
    int32_t  padding1;         /* 12 */
    uint64_t wParam;           /* 16 */
    int64_t  lParam;           /* 24 */
    uint8_t  unused[120];      /* 32 */
} KeyEvent;

/* Callback forms. */
typedef int (*VelProc)(void);          /* service events, script slot handlers */
typedef int (*VelProc2)(void *arg);    /* script callback 1: arg is the script
                                          (const char *); 2: arg is EvalRequest * */
typedef void (*VelPickProc)(PickEvent *event);
typedef void (*VelKeyProc)(KeyEvent *event);

/* Commands, values, parameters */
VELKOR_HOST_API int  cVelSendCommand(const char *line);
VELKOR_HOST_API int  cVelGetValue(const char *item, double *number, char *text, int *kind);
     /* text: caller's buffer of 32 blanks and a NUL; kind 1 number, 2 text */
VELKOR_HOST_API int  cVelEvalExpr(const char *expression, double *number, char *text, int *kind);
     /* text: caller's buffer of 255 blanks and a NUL */
VELKOR_HOST_API int  cVelGetVectInfo(const char *name, int *type, int *count); /* size in bytes */
VELKOR_HOST_API int  cVelGetVect(void *destination, const char *name);
     /* types 1, 2: destination is double[count]; type 4: char *[count],
        each pointing at 9 bytes that receive 8 characters and a NUL */
VELKOR_HOST_API int  cVelGetList(const char *item, int *count, char *buffer, int size);
VELKOR_HOST_API int  cVelGetFilter(const char *filter, int type, int *count);

/* Output and messages */
VELKOR_HOST_API void cVel_printf(const char *format, ...) VELKOR_PRINTF_LIKE;
VELKOR_HOST_API void cVel_printff(const char *format, ...) VELKOR_PRINTF_LIKE;
VELKOR_HOST_API void writeoutc(const char *text, int end);   /* end 1 closes the line */
VELKOR_HOST_API void velerrc(int level, const char *text);
VELKOR_HOST_API void cVelSendErrorMessage(int level, const char *text);
VELKOR_HOST_API void share_error(int code, int value);

/* Keys and callbacks */
VELKOR_HOST_API void cVelSetKey(int code, int value);
VELKOR_HOST_API int  cVelGetKey(int code);
VELKOR_HOST_API void cVelSetProc(int code, VelProc proc);    /* NULL withdraws */
VELKOR_HOST_API void cVelSetProc2(int code, VelProc2 proc);  /* NULL withdraws */

/* Graphics state and GUI actions */
VELKOR_HOST_API int  GRINQR(int *key);
VELKOR_HOST_API void GRINFO(int *key, int *value);
VELKOR_HOST_API void GRCURS(int *shape);
VELKOR_HOST_API int  GetVelCursor(void);
VELKOR_HOST_API int  UIINQR(int *key);
VELKOR_HOST_API int  WPINQR(int *key);
VELKOR_HOST_API int  cVelMenuCommand(int id);
VELKOR_HOST_API void uidl_pop(void);
VELKOR_HOST_API void he_LoadNewHelpFile(const char *file, int a, int b);
VELKOR_HOST_API void Change_Sense(int a, int b);
VELKOR_HOST_API void cVelSetHardCopy(int which, const char *printer, const char *driver,
                                     const char *port, int a, int b);
VELKOR_HOST_API void cVelSetResource(const char *name, const char *value);

/* Graphics windows */
VELKOR_HOST_API int  cVelGraph_FindWn(int a, int b);
VELKOR_HOST_API void cVelGraph_KeyEvent(VelKeyProc proc);
VELKOR_HOST_API void cVelGraphics_ActiveWin(int n);
VELKOR_HOST_API void cVelGraphics_Dynamic(int on);
VELKOR_HOST_API void cVelGraphics_ModelLight(const char *object);
VELKOR_HOST_API void cVelGraphics_Rate(int n);
VELKOR_HOST_API void cVelGraphics_Zoom(const char *word);

/* Picking: the dump functions hand out the host's own arrays, valid until
   the next picking call */
VELKOR_HOST_API void cVelPick_Entity(int i1, int i2, int i3, int i4, int i5, int i6, int i7,
                                     VelPickProc proc);
VELKOR_HOST_API void cVelPick_EntityDone(void);
VELKOR_HOST_API void cVelPick_EntityDump(int *count, int **first, int **second);
VELKOR_HOST_API void cVelPick_EntityDumpDup(int *count, int **first, int **second);
VELKOR_HOST_API void cVelPick_EntityInfo(int a, int b);
VELKOR_HOST_API int  cVelPick_EntityInqr(int n);
VELKOR_HOST_API void cVelPick_EntityNextDup(void);
VELKOR_HOST_API void cVelPick_EntityPickAll(void);
VELKOR_HOST_API void cVelPick_EntityPrevDup(void);
VELKOR_HOST_API void cVelPick_EntityRange(int first, int second, int count, int *items);
VELKOR_HOST_API void cVelPick_EntityReset(void);
VELKOR_HOST_API void cVelPick_EntityRestart(int *zero);
VELKOR_HOST_API void cVelPick_XYZ(int i1, int i2, int i3, int i4, VelPickProc proc);
VELKOR_HOST_API void cVelPick_XYZDone(void);
VELKOR_HOST_API void cVelPick_XYZDump(int *count, double **coordinates); /* 3 x count */
VELKOR_HOST_API void cVelPick_XYZInfo(int a, int b);
VELKOR_HOST_API int  cVelPick_XYZInqr(int n);
VELKOR_HOST_API void cVelPick_XYZAdd(double *xyz);                       /* 3 values */
VELKOR_HOST_API void cVelPick_XYZReset(void);

/* Curve-fitting data; a zero return is a failure */
VELKOR_HOST_API int  MAT_GetNumExpNames(int a, int *longestName, int *nameCount);
VELKOR_HOST_API int  GetExperimentNameList_(int a, char **names, int nameCount);
VELKOR_HOST_API int  GetNumberOfExperimentalDataPoints_(int a, int b, int *pointCount);
VELKOR_HOST_API int  MAT_GetFittedExperimentalDataPointSize(int a, const char *name, int b,
                                                            int point);
VELKOR_HOST_API int  GetFittedExperimentalDataPoint_(int a, const char *name, int b, int point,
                                                     double *values, int *valueCount);

#ifdef __cplusplus
}
#endif

/* The record layouts are part of the interface: check them at compile time. */
#ifdef __cplusplus
#  define VELKOR_STATIC_ASSERT static_assert
#else
#  define VELKOR_STATIC_ASSERT _Static_assert
#endif

VELKOR_STATIC_ASSERT(sizeof(PickEvent) == 224, "PickEvent is 224 bytes");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, EventType) == 0, "PickEvent.EventType");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, MouseButton) == 4, "PickEvent.MouseButton");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, ButtonMask) == 8, "PickEvent.ButtonMask");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, ScreenX) == 12, "PickEvent.ScreenX");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, ScreenY) == 16, "PickEvent.ScreenY");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, EntityNumber) == 20, "PickEvent.EntityNumber");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, EntityType) == 24, "PickEvent.EntityType");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, GlobalX) == 32, "PickEvent.GlobalX");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, GlobalY) == 40, "PickEvent.GlobalY");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, GlobalZ) == 48, "PickEvent.GlobalZ");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, WpX) == 56, "PickEvent.WpX");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, WpY) == 64, "PickEvent.WpY");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, message) == 80, "PickEvent.message");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, wParam) == 88, "PickEvent.wParam");
VELKOR_STATIC_ASSERT(offsetof(PickEvent, lParam) == 96, "PickEvent.lParam");
VELKOR_STATIC_ASSERT(sizeof(KeyEvent) == 152, "KeyEvent is 152 bytes");
VELKOR_STATIC_ASSERT(offsetof(KeyEvent, message) == 8, "KeyEvent.message");
VELKOR_STATIC_ASSERT(offsetof(KeyEvent, wParam) == 16, "KeyEvent.wParam");
VELKOR_STATIC_ASSERT(offsetof(KeyEvent, lParam) == 24, "KeyEvent.lParam");

#endif /* VELKOR_API_H */
