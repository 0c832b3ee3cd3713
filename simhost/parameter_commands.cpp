// parameter_commands.cpp --
//
//	The parameter commands of the simulated host: assignments, *dim, *stat
//	and *get. Each prints a short response unless /nopr is in effect.

#include <cctype>
#include <cstdio>
#include <string>

#include "command_tables.h"
#include "text_util.h"

namespace velsim {

namespace {

// Sets, deletes, dimensions and lists the parameters kept in host.parameters, and fills them from
// query items. The *DIM, *STAT and *GET handlers are reached through the command table, while
// assignments come in separately through assignParameter. A value is evaluated or queried first,
// then stored, then echoed unless the host is quiet. An element can be assigned only after its
// array exists, so *DIM has to run first; a scalar is assigned without that check. Refusals go
// through host.report, whose result becomes the command's return code.
const char *typeName(ParameterType type)
{
    switch (type) {
    case ParameterType::Number: return "SCALAR";
    case ParameterType::Text: return "CHARACTER";
    case ParameterType::Array: return "ARRAY";
    case ParameterType::Table: return "TABLE";
    default: return "CHAR";
    }
}

// The quotes tell a text from a number with the same characters: the text 5 prints as '5', the
// number as 5.
std::string shown(const Value &value)
{
    return value.isText ? "'" + value.text + "'" : formatNumber(value.number);
}

// Defined by exclusion, so a type added to ParameterType counts as an array until it is named
// here.
bool isArray(const Parameter &parameter)
{
    return parameter.type != ParameterType::Number && parameter.type != ParameterType::Text;
}

std::string dimensions(const Parameter &parameter)
{
    return std::to_string(parameter.rows) + " x " + std::to_string(parameter.cols) + " x " +
           std::to_string(parameter.planes);
}

void echo(SimHost &host, const std::string &what, const Value &value)
{
    if (!host.quiet) host.output(" PARAMETER " + upperCase(what) + " = " + shown(value) + "\n");
}

// The value decides which setter runs, so the kind of the right-hand side and not that of the old
// parameter is what counts.
bool setScalar(SimHost &host, const std::string &name, const Value &value)
{
    return value.isText ? host.parameters.setText(name, value.text)
                        : host.parameters.setNumber(name, value.number);
}

int assignElement(SimHost &host, const Reference &reference, const Value &value, const std::string &left)
{
    Parameter *parameter = host.parameters.find(reference.name);
    if (!parameter || !isArray(*parameter))
        return host.report(3, "Cannot assign " + left + ": " + upperCase(reference.name) +
                                  " is not an array; dimension it with *DIM first.");
    std::vector<int> at = reference.indices;
    // Indices left out count as 1, because setElement takes three: A(5) addresses (5,1,1).
    at.resize(3, 1);
    // Only a CHAR array takes texts; ARRAY and TABLE both take numbers. A mismatch is refused
    // before anything is stored.
    bool characters = parameter->type == ParameterType::CharArray;
    if (characters != value.isText)
        return host.report(3, "Cannot assign " + left + ": " + parameter->name +
                                  (characters ? " holds texts." : " holds numbers."));
    bool stored = characters ? host.parameters.setElement(reference.name, at[0], at[1], at[2], value.text)
                             : host.parameters.setElement(reference.name, at[0], at[1], at[2], value.number);
    if (!stored)
        return host.report(3, "Cannot assign " + left + ": the index is outside the dimensions of " +
                                  parameter->name + " (" + dimensions(*parameter) + ").");
    // The echo works on a copy cut to kCharElementWidth characters, so a longer text is not shown
    // in full as if the element held it.
    Value storedValue = value;
    if (characters) storedValue.text = value.text.substr(0, Parameters::kCharElementWidth);
    echo(host, left, storedValue);
    return 0;
}

// dimension --
//   *dim,name,type,i,j,k with type ARRAY (or empty), CHAR or TABLE.
int dimension(SimHost &host, const Command &command)
{
    const std::string &name = command.field(1);
    // A function's name is refused even when it is otherwise well formed, so no array can be
    // dimensioned under it.
    if (!Parameters::validName(name) || isFunctionName(name))
        return host.report(3, "*DIM: '" + name + "' is not a valid parameter name.");
    std::string type = upperCase(command.field(2));
    ParameterType kind;
    if (type.empty() || type == "ARRAY")
        kind = ParameterType::Array;
    else if (type == "CHAR")
        kind = ParameterType::CharArray;
    else if (type == "TABLE")
        kind = ParameterType::Table;
    else
        return host.report(3, "*DIM: the type " + type + " is not ARRAY, CHAR or TABLE.");
    // Checked apart from the loop below, where an empty field falls back to 1; without this, a
    // *DIM with no dimensions would pass as 1 x 1 x 1.
    if (command.field(3).empty()) return host.report(3, "*DIM: the dimensions of " + upperCase(name) + " are missing.");
    double size[3];
    // Reads fields 3 to 5 with a default of 1, so *dim,A,,5 gives 5 x 1 x 1.
    for (size_t n = 0; n < 3; ++n)
        if (!host.numberField(command, 3 + n, 1, size[n])) return 3;
    for (double value : size)
        if (!(value >= 1 && value <= Parameters::kMaxElements))
            return host.report(3, "*DIM: each dimension of " + upperCase(name) + " must be from 1 to " +
                                      std::to_string(Parameters::kMaxElements) + ".");
    // The conversion drops a fraction: 3.7 becomes 3 rows.
    int rows = static_cast<int>(size[0]), cols = static_cast<int>(size[1]), planes = static_cast<int>(size[2]);
    // Each dimension may be within the limit while their product is not; define refuses that case.
    if (!host.parameters.define(name, kind, rows, cols, planes))
        return host.report(3, "*DIM: " + upperCase(name) + " would hold more than " +
                                  std::to_string(Parameters::kMaxElements) + " values.");
    if (!host.quiet)
        host.output(" PARAMETER " + upperCase(name) + " dimensioned " + typeName(kind) + " " +
                    dimensions(*host.parameters.find(name)) + "\n");
    return 0;
}

// One row of the *STAT table. An array leaves the value column blank and fills the dimensions
// instead. The widths are minimums, so a longer name or value pushes the later columns right, and
// the buffer size bounds the whole row.
void statLine(SimHost &host, const Parameter &parameter)
{
    std::string value;
    if (parameter.type == ParameterType::Number) value = formatNumber(parameter.numbers[0]);
    if (parameter.type == ParameterType::Text) value = "'" + parameter.texts[0] + "'";
    bool array = isArray(parameter);
    char line[160];
    std::snprintf(line, sizeof line, " %-32s  %-24s  %-10s %s", parameter.name.c_str(), value.c_str(),
                  typeName(parameter.type), array ? dimensions(parameter).c_str() : "");
    std::string text = line;
    text.erase(text.find_last_not_of(' ') + 1);   // scalars have no dimensions column
    host.output(text + "\n");
}

// statElements --
//   The elements of one array in storage order, a TABLE with its index row
//   and column 0.
void statElements(SimHost &host, const Parameter &parameter)
{
    int first = parameter.type == ParameterType::Table ? 0 : 1;
    for (int k = 1; k <= parameter.planes; ++k)
        for (int j = first; j <= parameter.cols; ++j)
            for (int i = first; i <= parameter.rows; ++i) {
                std::string value;
                // The accessors return pointers, and a null one leaves the value as it is, so the
                // loop needs no test of the array's type.
                if (const double *number = Parameters::number(parameter, i, j, k)) value = formatNumber(*number);
                if (const std::string *text = Parameters::text(parameter, i, j, k)) value = "'" + *text + "'";
                char line[96];
                std::snprintf(line, sizeof line, "   (%d,%d,%d)  %s\n", i, j, k, value.c_str());
                host.output(line);
            }
}

// status --
//   *stat lists every parameter; *stat,name one of them with its elements.
int status(SimHost &host, const Command &command)
{
    const std::string &name = command.field(1);
    if (!name.empty()) {
        const Parameter *parameter = host.parameters.find(name);
        if (!parameter) return host.report(2, "The parameter " + upperCase(name) + " is not defined.");
        statLine(host, *parameter);
        if (isArray(*parameter)) statElements(host, *parameter);
        return 0;
    }
    const auto &all = host.parameters.all();
    host.output(" PARAMETER STATUS (" + std::to_string(all.size()) + " defined)\n\n");
    char header[160];
    // Uses the same column widths as statLine; change both together or the headings no longer line
    // up.
    std::snprintf(header, sizeof header, " %-32s  %-24s  %-10s %s\n", "NAME", "VALUE", "TYPE", "DIMENSIONS");
    host.output(header);
    for (const auto &entry : all) statLine(host, entry.second);
    return 0;
}

// getItem --
//   *get,par,item...: the value of a query item into a parameter.
int getItem(SimHost &host, const Command &command)
{
    const std::string &name = command.field(1);
    if (!Parameters::validName(name) || isFunctionName(name))
        return host.report(3, "*GET: '" + name + "' is not a valid parameter name.");
    if (command.fields.size() < 3 || command.field(2).empty())
        return host.report(3, "*GET needs an item after the parameter name.");
    // The item is everything after the parameter name, passed on as separate fields; they are
    // joined with commas again only for the error message.
    std::vector<std::string> item(command.fields.begin() + 2, command.fields.end());
    Value value;
    if (!host.queryItem(item, value)) {
        std::string text;
        for (const std::string &field : item) text += (text.empty() ? "" : ",") + field;
        return host.report(3, "*GET: the item " + upperCase(text) + " is not available.");
    }
    setScalar(host, name, value);
    echo(host, name, value);
    return 0;
}

// The handlers have internal linkage and are reached through this table, so a new command needs an
// entry here.
const CommandEntry kCommands[] = {
    {"*DIM", dimension},
    {"*STAT", status},
    {"*GET", getItem},
};

} // namespace

std::span<const CommandEntry> parameterCommands() { return kCommands; }

// A cheap test of shape: a name, then nothing or something enclosed in parentheses. "A" and "A
// (2)" pass, "2A" and "A(1)+2" do not. What stands between the parentheses is not examined;
// parseReference does the real parsing.
bool looksLikeReference(const std::string &text)
{
    std::string left = trim(text);
    if (left.empty() || !(std::isalpha(static_cast<unsigned char>(left[0])) || left[0] == '_')) return false;
    size_t end = 0;
    while (end < left.size() && (std::isalnum(static_cast<unsigned char>(left[end])) || left[end] == '_')) ++end;
    std::string rest = trim(left.substr(end));
    return rest.empty() || (rest.front() == '(' && rest.back() == ')');
}

int assignParameter(SimHost &host, const std::string &left, const std::string &right)
{
    ExpressionContext context{host.parameters, host.options().batch};
    Reference reference;
    std::string error;
    // The left side is parsed before the right is evaluated, so a bad target is reported without
    // evaluating the expression.
    if (!parseReference(left, context, reference, error))
        return host.report(3, "Cannot assign " + left + ": " + error + ".");
    // An empty right side means deletion, for a whole parameter only. When remove returns false
    // nothing is printed, and the command still returns 0.
    if (right.empty()) {
        if (!reference.indices.empty())
            return host.report(3, "Cannot delete " + left + ": only a whole parameter can be deleted.");
        if (host.parameters.remove(reference.name) && !host.quiet)
            host.output(" PARAMETER " + upperCase(reference.name) + " deleted\n");
        return 0;
    }
    Value value;
    if (!host.evaluate(right, value, error))
        return host.report(3, "Cannot assign " + left + " = " + right + ": " + error + ".");
    // Indices send the value to an existing array; without them the name is set as a scalar.
    if (!reference.indices.empty()) return assignElement(host, reference, value, left);
    setScalar(host, reference.name, value);
    echo(host, reference.name, value);
    return 0;
}

} // namespace velsim
