// host_queries.cpp --
//
//	What the simulated host answers to the plug-ins' queries: cVelGetValue
//	items (also used by *get), expressions, parameter arrays and the named
//	lists of cVelGetList.
//
//	Items: "ACTIVE,0,ROUTE" (the processor code), "PARM,name,VALUE",
//	"PARM,name,DIM,X|Y|Z", "PARM,name,TYPE", "COMMON,,IGES_TOL,,INT,5" (the
//	number of geometry entities in the model), the graphics window's
//	position "ACTIVE,,WIN,GRPH,XPOS|YPOS" (picking_state.h) and the
//	geometry model's own items ("KP,,NUM,MAX" and the like).
//
//	Lists (2 x count texts): "PARM" (each parameter's name and value), "CM"
//	(each component and its type: KP, LINE, AREA, or GROUP for a group),
//	"FILTER" (each name switched on, and "ON") and "EXPDATA" (each
//	experimental data set and its number of points).

#include <cmath>
#include <cstring>
#include <string>

#include "sim_host.h"
#include "text_util.h"

namespace velsim {

namespace {

// The size in bytes of one element of a character array as cVelGetVect
// hands it out: 8 characters and a NUL.
constexpr int kCharSlot = Parameters::kCharElementWidth + 1;

const char *entityTypeName(EntityType type)
{
    switch (type) {
    case EntityType::Keypoint: return "KP";
    case EntityType::Line: return "LINE";
    default: return "AREA";
    }
}

Value numberValue(double number)
{
    Value value;
    value.number = number;
    return value;
}

bool parameterItem(const Parameter &parameter, const std::vector<std::string> &fields, Value &value)
{
    std::string what = fields.size() > 2 ? upperCase(fields[2]) : std::string();
    std::string axis = fields.size() > 3 ? upperCase(fields[3]) : std::string();
    if (what == "VALUE") {
        if (parameter.type == ParameterType::Number) {
            value = numberValue(parameter.numbers[0]);
            return true;
        }
        if (parameter.type == ParameterType::Text) {
            value.isText = true;
            value.text = parameter.texts[0];
            return true;
        }
        return false;
    }
    if (what == "TYPE") {
        value = numberValue(static_cast<int>(parameter.type));
        return true;
    }
    if (what == "DIM" && (axis == "X" || axis == "Y" || axis == "Z")) {
        value = numberValue(axis == "X" ? parameter.rows : axis == "Y" ? parameter.cols : parameter.planes);
        return true;
    }
    return false;
}

std::string listValue(const Parameter &parameter)
{
    switch (parameter.type) {
    case ParameterType::Number: return formatNumber(parameter.numbers[0]);
    case ParameterType::Text: return parameter.texts[0];
    default:
        return std::string(parameter.type == ParameterType::Table ? "TABLE(" :
                           parameter.type == ParameterType::Array ? "ARRAY(" : "CHAR(") +
               std::to_string(parameter.rows) + "," + std::to_string(parameter.cols) + "," +
               std::to_string(parameter.planes) + ")";
    }
}

// answer --
//   Fills the caller's number and text as cVelGetValue and cVelEvalExpr
//   promise: kind 1 a number, kind 2 a text of at most capacity characters.
int answer(bool found, const Value &value, double *number, char *text, int *kind, size_t capacity)
{
    if (!found) {
        if (number) *number = 0;
        if (kind) *kind = 0;
        return 3;
    }
    if (value.isText) {
        if (text) copyToBuffer(text, capacity, value.text);
        if (kind) *kind = 2;
    } else {
        if (number) *number = value.number;
        if (kind) *kind = 1;
    }
    return 0;
}

} // namespace

bool SimHost::evaluate(const std::string &text, Value &value, std::string &error) const
{
    ExpressionContext context{parameters, options_.batch};
    return evaluateExpression(text, context, value, error);
}

bool SimHost::numberField(const Command &command, size_t n, double fallback, double &value)
{
    const std::string &text = command.field(n);
    if (text.empty()) {
        value = fallback;
        return true;
    }
    Value result;
    std::string error;
    bool ok = evaluate(text, result, error);
    if (ok && result.isText) {
        ok = false;
        error = "a number is needed";
    }
    if (!ok) {
        report(3, upperCase(command.field(0)) + ": field " + std::to_string(n) + " (" + text + "): " + error + ".");
        return false;
    }
    value = result.number;
    return true;
}

bool SimHost::integerField(const Command &command, size_t n, int fallback, int &value)
{
    double number = 0;
    if (!numberField(command, n, fallback, number)) return false;
    if (!(std::fabs(number) < 2147483648.0)) {
        report(3, upperCase(command.field(0)) + ": field " + std::to_string(n) + " (" + command.field(n) +
                      ") is out of range.");
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool SimHost::queryItem(const std::vector<std::string> &fields, Value &value) const
{
    if (fields.empty()) return false;
    std::string word = upperCase(fields[0]);
    if (word == "ACTIVE") {
        if (picking.windowItem(fields, value)) return true;
        if (fields.size() < 3 || upperCase(fields[2]).rfind("ROUT", 0) != 0) return false;
        value = numberValue(processor);
        return true;
    }
    if (word == "PARM") {
        const Parameter *parameter = fields.size() > 1 ? parameters.find(fields[1]) : nullptr;
        return parameter && parameterItem(*parameter, fields, value);
    }
    if (word == "COMMON" && fields.size() > 2 && upperCase(fields[2]) == "IGES_TOL") {
        value = numberValue(static_cast<double>(geometry.entityCount()));
        return true;
    }
    double number = 0;
    if (geometryValue(geometry, fields, number)) {
        value = numberValue(number);
        return true;
    }
    return false;
}

int SimHost::getValue(const char *item, double *number, char *text, int *kind)
{
    Value value;
    bool found = item && queryItem(splitFields(item), value);
    return answer(found, value, number, text, kind, 32);
}

int SimHost::evalExpr(const char *expression, double *number, char *text, int *kind)
{
    Value value;
    std::string error;
    bool found = expression && evaluate(expression, value, error);
    return answer(found, value, number, text, kind, 255);
}

int SimHost::getVectInfo(const char *name, int *type, int *count)
{
    const Parameter *parameter = name ? parameters.find(trim(name)) : nullptr;
    if (!parameter) {
        *type = -1;
        *count = 0;
        return 0;
    }
    *type = static_cast<int>(parameter->type);
    bool characters = parameter->type == ParameterType::CharArray || parameter->type == ParameterType::Text;
    *count = static_cast<int>(characters ? parameter->texts.size() : parameter->numbers.size());
    return *count * (characters ? kCharSlot : static_cast<int>(sizeof(double)));
}

int SimHost::getVect(void *destination, const char *name)
{
    const Parameter *parameter = name ? parameters.find(trim(name)) : nullptr;
    if (!parameter || !destination || parameter->type == ParameterType::Text) return 3;
    if (parameter->type == ParameterType::CharArray) {
        char **slots = static_cast<char **>(destination);
        for (size_t k = 0; k < parameter->texts.size(); ++k) {
            std::memset(slots[k], 0, kCharSlot);
            std::memcpy(slots[k], parameter->texts[k].data(), parameter->texts[k].size());
        }
        return 0;
    }
    std::memcpy(destination, parameter->numbers.data(), parameter->numbers.size() * sizeof(double));
    return 0;
}

int SimHost::getList(const char *item, int *count, char *buffer, int size)
{
    std::string name = item ? upperCase(trim(item)) : std::string();
    std::vector<std::string> texts;
    if (name == "PARM") {
        for (const auto &entry : parameters.all()) {
            texts.push_back(entry.second.name);
            texts.push_back(listValue(entry.second));
        }
    } else if (name == "CM") {
        for (const auto &entry : geometry.components()) {
            texts.push_back(entry.second.name);
            texts.push_back(entityTypeName(entry.second.type));
        }
        for (const auto &entry : geometry.groups()) {
            texts.push_back(entry.second.name);
            texts.push_back("GROUP");
        }
    } else if (name == "FILTER") {
        for (const std::string &on : filterNames) {
            texts.push_back(on);
            texts.push_back("ON");
        }
    } else if (name == "EXPDATA") {
        for (const ExperimentSet &set : experiments) {
            texts.push_back(set.name);
            texts.push_back(std::to_string(set.points.size()));
        }
    } else {
        *count = 0;
        return 1;
    }
    *count = static_cast<int>(texts.size() / 2);
    long needed = 0;
    for (const std::string &text : texts) needed += static_cast<long>(text.size()) + 1;
    // An empty list still asks for one byte, so the caller's second call
    // comes and finds no texts.
    if (needed == 0) needed = 1;
    if (needed > 0x7fffffffL) return 2;
    if (!buffer) return -static_cast<int>(needed);
    if (size < needed) return 2;
    char *at = buffer;
    for (const std::string &text : texts) {
        std::memcpy(at, text.c_str(), text.size() + 1);
        at += text.size() + 1;
    }
    return 0;
}

} // namespace velsim
