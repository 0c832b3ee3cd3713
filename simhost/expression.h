// expression.h --
//
//	Expressions of the host's command language: numbers, quoted texts,
//	parameters and array elements, + - * / ** with unary minus and
//	parentheses, and the functions ABS, SQRT, SIN, COS, NINT and RDINQR.
//
//	Precedence from low to high: + and -; * and /; unary minus; **, which
//	groups to the right. So 2+3*4**2 is 50 and -2**2 is -4, as in Fortran.
//	Angles are in radians. NINT rounds halves away from zero. RDINQR(10)
//	reads 0 in batch mode and 1 otherwise; other keys read 0.

#ifndef VELSIM_EXPRESSION_H
#define VELSIM_EXPRESSION_H

#include <string>
#include <vector>

#include "parameters.h"

namespace velsim {

struct Value {
    bool isText = false;
    double number = 0;
    std::string text;
};

struct ExpressionContext {
    const Parameters &parameters;
    bool batch;
};

// evaluateExpression --
//   Evaluates the whole text. False when it is not a valid expression or
//   cannot be evaluated; error then says why, for the user.
bool evaluateExpression(const std::string &text, const ExpressionContext &context, Value &value,
                        std::string &error);

// A parameter reference as the left side of an assignment: NAME or
// NAME(i[,j[,k]]), the indices being expressions truncated to integers.
struct Reference {
    std::string name;
    std::vector<int> indices;   // empty for a plain name
};

// parseReference --
//   Reads a reference from the text; false with `error` set when the text
//   is none.
bool parseReference(const std::string &text, const ExpressionContext &context, Reference &reference,
                    std::string &error);

// isFunctionName --
//   True for the names of the functions above, which cannot name parameters.
bool isFunctionName(const std::string &name);

} // namespace velsim

#endif
