// parameters.cpp --
//
//	The host's parameter store: scalars and the arrays of *dim, kept by
//	upper-case name. Element positions follow the storage order described
//	in parameters.h, which is also the order cVelGetVect hands out.

#include "parameters.h"

#include <cctype>

#include "text_util.h"

namespace velsim {

namespace {

// elementIndex --
//   The position of element (i, j, k) in the parameter's values, or -1 when
//   the indices are outside its dimensions. A TABLE's row and column start at
//   0 (its index row and column); everything else counts from 1.
long elementIndex(const Parameter &parameter, int i, int j, int k)
{
    // Planes count from 1 for a TABLE too; only its rows and columns have a position 0.
    if (k < 1 || k > parameter.planes) return -1;
    if (parameter.type == ParameterType::Table) {
        if (i < 0 || i > parameter.rows || j < 0 || j > parameter.cols) return -1;
        long rows = parameter.rows + 1, cols = parameter.cols + 1;
        // For a TABLE of 3 rows and 2 columns, rows is 4 and cols is 3, so element (0, 1, 2) lies
        // at 0 + 1*4 + 1*12 = 16.
        return i + j * rows + (k - 1) * rows * cols;
    }
    if (i < 1 || i > parameter.rows || j < 1 || j > parameter.cols) return -1;
    long rows = parameter.rows, cols = parameter.cols;
    return (i - 1) + (j - 1) * rows + (k - 1) * rows * cols;
}

} // namespace

bool Parameters::validName(const std::string &name)
{
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // The cast matters because isalpha and isalnum are undefined for negative values, which a
    // plain char may hold.
    unsigned char first = static_cast<unsigned char>(name[0]);
    if (!std::isalpha(first) && first != '_') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

const Parameter *Parameters::find(const std::string &name) const
{
    // The map's nodes do not move, so the returned pointer outlasts additions of other names. It
    // dangles once this name is removed or the store is cleared; redefining the name changes what
    // it points to in place.
    auto found = byName_.find(upperCase(name));
    return found == byName_.end() ? nullptr : &found->second;
}

Parameter *Parameters::find(const std::string &name)
{
    auto found = byName_.find(upperCase(name));
    return found == byName_.end() ? nullptr : &found->second;
}

bool Parameters::setNumber(const std::string &name, double value)
{
    // This check has to precede byName_[key], which would otherwise insert an entry under the bad
    // name.
    if (!validName(name)) return false;
    std::string key = upperCase(name);
    Parameter &parameter = byName_[key];
    // The whole record is replaced, so an array that had this name loses its type, dimensions and
    // values.
    parameter = Parameter{key, ParameterType::Number, 1, 1, 1, {value}, {}};
    return true;
}

bool Parameters::setText(const std::string &name, const std::string &value)
{
    if (!validName(name)) return false;
    std::string key = upperCase(name);
    Parameter &parameter = byName_[key];
    parameter = Parameter{key, ParameterType::Text, 1, 1, 1, {}, {value.substr(0, kMaxTextLength)}};
    return true;
}

bool Parameters::define(const std::string &name, ParameterType type, int rows, int cols, int planes)
{
    if (!validName(name) || rows < 1 || cols < 1 || planes < 1) return false;
    if (type == ParameterType::Number || type == ParameterType::Text) return false;
    if (rows > kMaxElements || cols > kMaxElements || planes > kMaxElements) return false;
    long extra = type == ParameterType::Table ? 1 : 0;
    // The index row and column count towards the limit: a TABLE of 9999 by 9999 makes exactly
    // 100000000 values and passes, while 10000 by 10000 makes 100020001 and is refused, though an
    // ARRAY of that size fits.
    long count = (rows + extra) * (cols + extra);   // below 2^64: each factor is bounded above
    // Testing before the planes are multiplied in keeps the next product at 1e16 or less.
    if (count > kMaxElements) return false;
    count *= planes;
    if (count > kMaxElements) return false;
    std::string key = upperCase(name);
    Parameter parameter{key, type, rows, cols, planes, {}, {}};
    if (type == ParameterType::CharArray)
        parameter.texts.assign(static_cast<size_t>(count), std::string());
    else
        parameter.numbers.assign(static_cast<size_t>(count), 0.0);
    // Stored last, so a refused definition leaves an earlier parameter of that name as it was.
    byName_[key] = std::move(parameter);
    return true;
}

bool Parameters::setElement(const std::string &name, int i, int j, int k, double value)
{
    Parameter *parameter = find(name);
    // The type is tested before indexing because numbers is empty for the text kinds. A Number
    // scalar is refused as well, even at (1, 1, 1).
    if (!parameter || (parameter->type != ParameterType::Array && parameter->type != ParameterType::Table))
        return false;
    long index = elementIndex(*parameter, i, j, k);
    if (index < 0) return false;
    parameter->numbers[static_cast<size_t>(index)] = value;
    return true;
}

bool Parameters::setElement(const std::string &name, int i, int j, int k, const std::string &value)
{
    Parameter *parameter = find(name);
    if (!parameter || parameter->type != ParameterType::CharArray) return false;
    long index = elementIndex(*parameter, i, j, k);
    if (index < 0) return false;
    parameter->texts[static_cast<size_t>(index)] = value.substr(0, Parameters::kCharElementWidth);
    return true;
}

const double *Parameters::number(const Parameter &parameter, int i, int j, int k)
{
    if (parameter.type != ParameterType::Array && parameter.type != ParameterType::Table) return nullptr;
    long index = elementIndex(parameter, i, j, k);
    // The pointer leads into the parameter's own vector, so it must not be kept across a
    // redefinition or removal of that parameter.
    return index < 0 ? nullptr : &parameter.numbers[static_cast<size_t>(index)];
}

const std::string *Parameters::text(const Parameter &parameter, int i, int j, int k)
{
    if (parameter.type != ParameterType::CharArray) return nullptr;
    long index = elementIndex(parameter, i, j, k);
    return index < 0 ? nullptr : &parameter.texts[static_cast<size_t>(index)];
}

bool Parameters::remove(const std::string &name) { return byName_.erase(upperCase(name)) > 0; }

void Parameters::clear() { byName_.clear(); }

} // namespace velsim
