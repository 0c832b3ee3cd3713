// expression.cpp --
//
//	A recursive-descent evaluator of the host's expressions, one function
//	per grammar rule:
//
//	    sum     := product { (+|-) product }
//	    product := unary { (*|/) unary }
//	    unary   := (-|+) unary | power
//	    power   := primary [ ** unary ]
//	    primary := number | 'text' | ( sum ) | name [ ( sum {, sum} ) ]
//
//	The first failure ends the evaluation and is kept as the error text.

#include "expression.h"

#include "text_util.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace velsim {

namespace {

// Deeper nesting than this is refused rather than risking the stack.
constexpr int kMaxDepth = 200;

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Holds one position in the text and one error. Each rule function starts at pos_ and leaves it
// just after what it read; once failed() is true the returned Value is only a placeholder, so
// callers test failed() before using it.
class Parser {
public:
    Parser(const std::string &text, const ExpressionContext &context)
        : text_(text), context_(context) {}

    bool failed() const { return !error_.empty(); }
    const std::string &error() const { return error_; }

    bool atEnd()
    {
        skipBlanks();
        return pos_ >= text_.size();
    }

    Value sum();
    std::string name();
    bool arguments(std::vector<Value> &values);
    bool integerIndices(const std::vector<Value> &values, std::vector<int> &indices);
    // Keeps the first message, since later ones are only consequences of it. The message must not
    // be empty, because failed() tests the error text itself. Returning false lets a caller write
    // "return fail(...)".
    bool fail(const std::string &message)
    {
        if (error_.empty()) error_ = message;
        return false;
    }
    // Gives NUL at the end of the text, which matches no operator, so the loops in sum and product
    // stop there without a separate test.
    char peek()
    {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    std::string rest() const { return text_.substr(pos_); }

private:
    Value product();
    Value unary();
    Value power();
    Value primary();
    Value number();
    Value quoted();
    Value named();
    Value function(const std::string &upper, const std::vector<Value> &args);
    Value element(const std::string &name, const std::vector<Value> &args);
    bool numeric(const Value &value, const char *what);
    void skipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    // Moves past the token only on a match, though leading blanks are skipped either way. The
    // token's characters must be adjacent: "2 ** 3" is a power, "2 * * 3" is not.
    bool accept(const char *token)
    {
        skipBlanks();
        size_t length = std::char_traits<char>::length(token);
        if (text_.compare(pos_, length, token) != 0) return false;
        pos_ += length;
        return true;
    }

    // A reference, like context_: both arguments must outlive the parser, which therefore is used
    // only as a local of the two entry functions.
    const std::string &text_;
    const ExpressionContext &context_;
    size_t pos_ = 0;
    // Shared by sum, unary, power and arguments, the places where recursion can grow. The
    // outermost sum takes one level, so 199 nested parentheses pass and the 200th is refused.
    // Failing returns may leave it raised, since nothing is parsed after a failure.
    int depth_ = 0;
    std::string error_;
};

bool Parser::numeric(const Value &value, const char *what)
{
    if (!value.isText) return true;
    return fail(std::string("a text cannot be used ") + what);
}

// Folds from left to right, so 10-4-3 is 3. A text passes through unchanged when no operator
// follows, which is how a lone 'abc' becomes a result; only an actual + or - demands numbers.
Value Parser::sum()
{
    if (++depth_ > kMaxDepth) {
        fail("the expression is nested too deeply");
        return {};
    }
    Value left = product();
    for (;;) {
        char op = peek();
        if (failed() || (op != '+' && op != '-')) break;
        ++pos_;
        Value right = product();
        // Both operands are checked after the right one is parsed, so a syntax error on the right
        // is reported before a text on the left.
        if (failed() || !numeric(left, "in a sum") || !numeric(right, "in a sum")) break;
        left.number = op == '+' ? left.number + right.number : left.number - right.number;
    }
    --depth_;
    return left;
}

// Left to right like sum: 12/2*3 is 18. Since its operands come from unary, 2*-3 needs no
// parentheses.
Value Parser::product()
{
    Value left = unary();
    for (;;) {
        char op = peek();
        if (failed() || (op != '*' && op != '/')) break;
        if (op == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') break;
        ++pos_;
        Value right = unary();
        if (failed() || !numeric(left, "in a product") || !numeric(right, "in a product")) break;
        // Tested after the numeric checks, as a text operand has no meaningful number. Negative
        // zero compares equal to 0 and is refused too.
        if (op == '/' && right.number == 0) {
            fail("division by zero");
            break;
        }
        left.number = op == '*' ? left.number * right.number : left.number / right.number;
    }
    return left;
}

// A sign binds looser than a power, because the operand is read by unary and then power: -2**2 is
// -(2**2), which is -4. Each sign costs a level of depth, so a long run of signs reaches the limit
// instead of exhausting the stack.
Value Parser::unary()
{
    char op = peek();
    if (op != '-' && op != '+') return power();
    ++pos_;
    if (++depth_ > kMaxDepth) {
        fail("the expression is nested too deeply");
        return {};
    }
    Value operand = unary();
    --depth_;
    if (failed() || !numeric(operand, "with a sign")) return {};
    if (op == '-') operand.number = -operand.number;
    return operand;
}

Value Parser::power()
{
    Value base = primary();
    if (failed() || !accept("**")) return base;
    if (++depth_ > kMaxDepth) {
        fail("the expression is nested too deeply");
        return {};
    }
    // Reading the exponent with unary allows a sign, so 2**-1 is 0.5, and makes powers group from
    // the right: 2**3**2 is 2**9, or 512.
    Value exponent = unary();
    --depth_;
    if (failed() || !numeric(base, "as a base") || !numeric(exponent, "as an exponent")) return {};
    base.number = std::pow(base.number, exponent.number);
    return base;
}

Value Parser::primary()
{
    char c = peek();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return number();
    if (c == '\'') return quoted();
    if (isNameStart(c)) return named();
    if (c == '(') {
        ++pos_;
        Value inner = sum();
        if (!failed() && !accept(")")) fail("a ')' is missing");
        // The Value is passed on whole, so a text in parentheses is still a text.
        return inner;
    }
    if (c == '\0')
        fail("a value is missing at the end");
    else
        fail(std::string("unexpected '") + c + "'");
    return {};
}

// Accepts "5", "5." and ".5". A sign is not part of the number; unary has already taken it.
Value Parser::number()
{
    size_t start = pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '.') ++pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        // Remembers where the e stands, so that the position can go back if no digit follows it or
        // its sign.
        size_t mark = pos_++;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        } else {
            pos_ = mark;   // not an exponent after all: "2e" is 2 followed by e
        }
    }
    // Only the scanned characters reach strtod, which would otherwise accept more forms: "0x10" is
    // read as 0 and x10 is left over, to be refused by the caller.
    std::string digits = text_.substr(start, pos_ - start);
    if (digits == ".") {
        fail("unexpected '.'");
        return {};
    }
    Value value;
    // A literal too large for a double, such as 1e999, becomes infinity here; evaluateExpression
    // refuses it if the result is still not finite.
    value.number = std::strtod(digits.c_str(), nullptr);
    return value;
}

// The text runs to the next quote with its blanks kept, and there is no escape for a quote inside
// it. Two quotes in a row give an empty text.
Value Parser::quoted()
{
    ++pos_;   // the opening quote
    size_t close = text_.find('\'', pos_);
    if (close == std::string::npos) {
        fail("a closing quote is missing");
        return {};
    }
    Value value;
    value.isText = true;
    value.text = text_.substr(pos_, close - pos_);
    pos_ = close + 1;
    return value;
}

// Checks only the characters, so a leading digit or an empty name can come back. primary looks at
// the first character beforehand; parseReference checks the name afterwards.
std::string Parser::name()
{
    skipBlanks();
    size_t start = pos_;
    while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
}

// Without an opening parenthesis this succeeds and adds nothing. Empty parentheses fail, because
// sum finds no value before the ')'.
bool Parser::arguments(std::vector<Value> &values)
{
    if (!accept("(")) return true;
    if (++depth_ > kMaxDepth) return fail("the expression is nested too deeply");
    do {
        values.push_back(sum());
        if (failed()) return false;
    } while (accept(","));
    --depth_;
    if (!accept(")")) return fail("a ')' is missing");
    return true;
}

// Appends to indices, so the caller passes an empty vector. It may already hold some entries when
// a later value fails.
bool Parser::integerIndices(const std::vector<Value> &values, std::vector<int> &indices)
{
    if (values.size() > 3) return fail("an array has at most three indices");
    for (const Value &value : values) {
        if (!numeric(value, "as an index")) return false;
        // Written as a negated "less than" so that a NaN, which fails every comparison, is refused
        // as well. The bound keeps the cast to int defined; 2.9 then becomes 2 and -0.5 becomes 0.
        if (!(std::fabs(value.number) < 2147483647.0)) return fail("an index is out of range");
        indices.push_back(static_cast<int>(value.number));   // truncated, as the host does
    }
    return true;
}

Value Parser::named()
{
    std::string word = name();
    // Noted before arguments consumes the parenthesis. A function name without one is looked up as
    // a parameter instead.
    bool called = peek() == '(';
    std::vector<Value> args;
    if (!arguments(args)) return {};
    std::string upper = upperCase(word);
    if (called && isFunctionName(upper)) return function(upper, args);
    return element(word, args);
}

// Takes the name already in upper case and accepted by isFunctionName. The last branch tests no
// name, so a function added to that list without a branch of its own here would be computed as
// RDINQR.
Value Parser::function(const std::string &upper, const std::vector<Value> &args)
{
    if (args.size() != 1) {
        fail(upper + " takes one argument");
        return {};
    }
    if (!numeric(args[0], ("as the argument of " + upper).c_str())) return {};
    double x = args[0].number;
    Value result;
    if (upper == "ABS") {
        result.number = std::fabs(x);
    } else if (upper == "SQRT") {
        if (x < 0) {
            fail("SQRT of a negative number");
            return {};
        }
        result.number = std::sqrt(x);
    } else if (upper == "SIN") {
        result.number = std::sin(x);
    } else if (upper == "COS") {
        result.number = std::cos(x);
    } else if (upper == "NINT") {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        result.number = std::round(x);
    } else {   // RDINQR
        // Answers 1 only for the argument 10 outside batch mode; any other argument gives 0.
        result.number = (x == 10 && !context_.batch) ? 1 : 0;
    }
    return result;
}

// Scalars must come without indices and arrays with them; either mismatch is an error rather than
// a guess at the first element.
Value Parser::element(const std::string &name, const std::vector<Value> &args)
{
    const Parameter *parameter = context_.parameters.find(name);
    if (!parameter) {
        fail("the parameter " + upperCase(name) + " is not defined");
        return {};
    }
    Value value;
    if (parameter->type == ParameterType::Number || parameter->type == ParameterType::Text) {
        if (!args.empty()) {
            fail(parameter->name + " is not an array");
            return {};
        }
        value.isText = parameter->type == ParameterType::Text;
        if (value.isText)
            value.text = parameter->texts[0];
        else
            value.number = parameter->numbers[0];
        return value;
    }
    if (args.empty()) {
        fail(parameter->name + " is an array: name one of its elements");
        return {};
    }
    std::vector<int> indices;
    if (!integerIndices(args, indices)) return {};
    // Missing indices count as 1, so A(3) reads A(3,1,1). integerIndices has refused more than
    // three, so this only ever adds entries.
    indices.resize(3, 1);
    if (parameter->type == ParameterType::CharArray) {
        const std::string *text = Parameters::text(*parameter, indices[0], indices[1], indices[2]);
        if (text) {
            value.isText = true;
            value.text = *text;
            return value;
        }
    } else if (const double *number = Parameters::number(*parameter, indices[0], indices[1], indices[2])) {
        value.number = *number;
        return value;
    }
    fail("an index of " + parameter->name + " is outside its dimensions");
    return {};
}

} // namespace

// Matches in any case. Both the evaluator and parseReference rely on it, so a name added here also
// stops being assignable.
bool isFunctionName(const std::string &name)
{
    static const char *const names[] = {"ABS", "SQRT", "SIN", "COS", "NINT", "RDINQR"};
    std::string upper = upperCase(name);
    for (const char *candidate : names)
        if (upper == candidate) return true;
    return false;
}

// Writes value only on success and error only on failure; the other one keeps what the caller had
// in it.
bool evaluateExpression(const std::string &text, const ExpressionContext &context, Value &value,
                        std::string &error)
{
    Parser parser(text, context);
    Value result = parser.sum();
    // sum stops without complaint at the first character it cannot use, so "2 3" yields 2 and the
    // leftover 3 is caught here. atEnd also skips blanks, which keeps them out of the quoted rest.
    if (!parser.failed() && !parser.atEnd()) parser.fail("unexpected '" + parser.rest() + "'");
    // Catches what the arithmetic lets through, such as the overflow of 10**400 or the NaN of
    // (-8)**0.5.
    if (!parser.failed() && !result.isText && !std::isfinite(result.number))
        parser.fail("the result is not a finite number");
    if (parser.failed()) {
        error = parser.error();
        return false;
    }
    value = result;
    return true;
}

// Reads a name with optional indices, which are themselves full expressions: A(1+1,2) gives the
// indices 2 and 2. Missing indices are not filled with 1 here, so an empty list tells the caller
// that none were written. On failure the reference may be partly filled.
bool parseReference(const std::string &text, const ExpressionContext &context, Reference &reference,
                    std::string &error)
{
    Parser parser(text, context);
    reference.name = parser.name();
    std::vector<Value> args;
    // Tested before validName so that an overlong name gets its own message.
    if (reference.name.size() > Parameters::kMaxNameLength) {
        parser.fail("the name " + upperCase(reference.name) + " is longer than 32 characters");
    } else if (!Parameters::validName(reference.name)) {
        parser.fail("'" + trim(text) + "' is not a valid parameter name");
    } else if (isFunctionName(reference.name)) {
        parser.fail(upperCase(reference.name) + " is a function and cannot name a parameter");
    } else {
        parser.arguments(args);
    }
    if (!parser.failed()) parser.integerIndices(args, reference.indices);
    if (!parser.failed() && !parser.atEnd()) parser.fail("unexpected '" + parser.rest() + "'");
    if (parser.failed()) {
        error = parser.error();
        return false;
    }
    return true;
}

} // namespace velsim
