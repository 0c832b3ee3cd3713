// geometry_fields.cpp --
//
//	The fields the geometry commands share: plain numbers of the neutral
//	file, whole numbers in a range, entity-number fields and the ways a
//	command names its entities.

#include "geometry_fields.h"

#include <charconv>
#include <cmath>

#include "decimal_text.h"
#include "text_util.h"

namespace velsim {

const char *scanDecimal(const char *p, const char *end, double &value)
{
    p = decimalEnd(p, end, value);
    if (p == nullptr || (p != end && *p != ' ' && *p != '\t' && *p != '\r'))
        return nullptr;
    return p;
}

// A number written in the record itself (no expressions in a neutral file).
bool plainNumber(const char *begin, const char *end, double &value)
{
    if (begin != end && *begin == '+')
        ++begin;
    if (scanDecimal(begin, end, value) == end)
        return true;
    auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool plainNumber(std::string_view text, double &value)
{
    return plainNumber(text.data(), text.data() + text.size(), value);
}

bool wholeNumber(double value, long long low, long long high, int &out)
{
    if (!(value >= static_cast<double>(low) && value <= static_cast<double>(high)))
        return false;
    // In range of an int here, so the conversion is exact for whole values.
    int whole = static_cast<int>(value);
    if (static_cast<double>(whole) != value)
        return false;
    out = whole;
    return true;
}

const char *pluralName(EntityType type)
{
    switch (type) {
    case EntityType::Keypoint: return "keypoints";
    case EntityType::Line: return "lines";
    case EntityType::Area: return "areas";
    }
    return "";
}

// An integer field (an expression truncated toward zero); false after the
// host reported why.
bool integerField(SimHost &host, const Command &command, size_t n, double fallback, int &value)
{
    double number;
    if (!host.numberField(command, n, fallback, number))
        return false;
    if (!(std::fabs(number) <= GeometryModel::kMaxNumber)) {
        host.report(3, upperCase(command.field(0)) + ": " + command.field(n) + " is out of range.");
        return false;
    }
    value = static_cast<int>(std::trunc(number));
    return true;
}

// Fields n, n+1 and n+2 as a range LOW, HIGH (LOW when blank) and STEP (1
// when blank, at least 1); false after the host reported why.
bool numberRange(SimHost &host, const Command &command, size_t n, int &low, int &high, int &step)
{
    if (!integerField(host, command, n, 0, low) || !integerField(host, command, n + 1, low, high) ||
        !integerField(host, command, n + 2, 1, step))
        return false;
    if (step < 1) {
        host.report(3, upperCase(command.field(0)) + ": the increment must be at least 1.");
        return false;
    }
    return true;
}

bool namedEntities(SimHost &host, const Command &command, size_t n, EntityType type,
                   std::vector<int> &numbers)
{
    const GeometryModel &model = host.geometry;
    const std::string &first = command.field(n);
    std::string word = upperCase(command.field(0));
    if (first.empty()) {
        host.report(3, word + " needs the " + pluralName(type) + " to work on (ALL, a number or a component).");
        return false;
    }
    if (equalsNoCase(first, "ALL")) {
        numbers = model.selected(type);
        return true;
    }
    if (GeometryModel::validComponentName(first) &&
        (model.components().count(upperCase(first)) || model.groups().count(upperCase(first)))) {
        numbers = model.componentNumbers(first, type);
        return true;
    }
    int low, high, step;
    if (!numberRange(host, command, n, low, high, step))
        return false;
    numbers = model.numbersInRange(type, low, high, step);
    return true;
}

} // namespace velsim
