// value_queries.cpp --
//
//	vel_getvalue and vel_evalexpr: one value from the host, a number or a
//	text, as the result, with its kind in errorCode.

#include "command_support.h"
#include "graphics_guard.h"
#include "number_format.h"
#include "query_commands.h"

#include <velkor_api.h>

#include <cstring>

namespace veltcl {

namespace {

constexpr size_t kMaxItem = 80;
constexpr size_t kMaxExpression = 64;
constexpr size_t kExpressionText = 255;

// What a value query left: the host's status, the kind (1 number, 2 text)
// and the number or the text buffer of textSize characters.
struct ValueAnswer {
    int status;
    int kind;
    double number;
    const char *text;
    size_t textSize;
};

// answerValue --
//   Turns the answer into the result and error code. Both commands fail with
//   the same texts.
int answerValue(Tcl_Interp *interp, const ValueAnswer &answer, const char *textKind)
{
    bool success = answer.status == 0 || answer.status == 1;
    if (success && answer.kind == 2) {
        std::string_view text(answer.text, strnlen(answer.text, answer.textSize));
        return setVerdict(interp, TCL_OK, "VELKOR", textKind, text);
    }
    if (success && answer.kind == 1) {
        FormattedNumber number = formatNumber(interp, answer.number);
        return setVerdict(interp, TCL_OK, "VELKOR", number.kind, number.text);
    }
    if (answer.status == 2)
        return setVerdict(interp, TCL_ERROR, "VELKOR", "WARNING",
                          "vel_getvalue generated a warning in VELKOR");
    if (answer.status == 3)
        return setVerdict(interp, TCL_ERROR, "VELKOR", "ERROR",
                          "vel_getvalue generated an error in VELKOR");
    setErrorCode(interp, {"VELKOR", "UNKNOWN", "vel_getvalue generated unknown action in VELKOR"});
    Tcl_SetResult(interp, const_cast<char *>("vel_getvalue generated a unknown action in VELKOR"),
                  TCL_STATIC);
    return TCL_ERROR;
}

} // namespace

int getValue(Tcl_Interp *interp, const char *item)
{
    std::string query = firstChars(item, kMaxItem);
    BlankText<kValueTextSize> value;
    double number = 0;
    int kind = 0;
    int status;
    {
        GraphicsGuard guard;
        status = cVelGetValue(query.c_str(), &number, value.text, &kind);
    }
    return answerValue(interp, {status, kind, number, value.text, value.kSize}, "CHARACTER");
}

// GetValueCmd --
//   vel_getvalue item
int GetValueCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_getvalue item");
    return getValue(interp, argv[1]);
}

// EvalExprCmd --
//   vel_evalexpr expression: a VSL expression's value; its text values are
//   longer than parameter texts.
int EvalExprCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_evalexpr expression");
    std::string expression = firstChars(argv[1], kMaxExpression);
    BlankText<kExpressionText> value;
    double number = 0;
    int kind = 0;
    int status = cVelEvalExpr(expression.c_str(), &number, value.text, &kind);
    return answerValue(interp, {status, kind, number, value.text, value.kSize}, "STRING");
}

} // namespace veltcl
