// geometry_vectors.cpp --
//
//	*vget of geometry items into a numeric array and *vmask, the mask the
//	next *vget honours.

#include "geometry_vectors.h"

#include <algorithm>
#include <string>

#include "expression.h"
#include "geometry_fields.h"
#include "text_util.h"

namespace velsim {

namespace {

// arrayElement --
//   PAR(i[,j[,k]]) naming an element of a numeric array; false after the host
//   reported why.
bool arrayElement(SimHost &host, const std::string &word, const std::string &text, Reference &reference,
                  const Parameter *&array)
{
    std::string error;
    ExpressionContext context{host.parameters, host.options().batch};
    if (!parseReference(text, context, reference, error)) {
        host.report(3, word + ": " + error + ".");
        return false;
    }
    array = host.parameters.find(reference.name);
    if (!array || array->type != ParameterType::Array) {
        host.report(3, word + ": " + upperCase(reference.name) + " is not a numeric array; define it with *DIM first.");
        return false;
    }
    reference.indices.resize(3, 1);
    int i = reference.indices[0], j = reference.indices[1], k = reference.indices[2];
    if (i < 1 || i > array->rows || j < 1 || j > array->cols || k < 1 || k > array->planes) {
        host.report(3, word + ": " + text + " is outside the array.");
        return false;
    }
    return true;
}

size_t storageIndex(const Parameter &array, int i, int j, int k)
{
    return static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(array.rows) +
           static_cast<size_t>(k - 1) * static_cast<size_t>(array.rows) * static_cast<size_t>(array.cols);
}

// vectorMask --
//   *vmask,PAR(i): the next *vget writes only where this array is not 0.
int vectorMask(SimHost &host, const Command &command)
{
    Reference reference;
    const Parameter *array;
    if (!arrayElement(host, "*VMASK", command.field(1), reference, array))
        return 3;
    host.geometry.vectorMask = {array->name, reference.indices};
    return 0;
}

// vectorGet --
//   *vget,PAR(i),AREA|LINE|KP,ENTNUM,ITEM1,IT1NUM: element i on down the
//   column gets the item of entity ENTNUM on, e.g. ASEL (1 selected, 0 not)
//   or ATTR,MAT. A mask set by *vmask applies once.
int vectorGet(SimHost &host, const Command &command)
{
    VectorMask mask = host.geometry.vectorMask;
    host.geometry.vectorMask = VectorMask();
    Reference target;
    const Parameter *array;
    EntityType type;
    if (!arrayElement(host, "*VGET", command.field(1), target, array))
        return 3;
    if (!entityKind(command.field(2), type))
        return host.report(3, "*VGET: entity " + command.field(2) + " is not modelled by this host (AREA, LINE, KP).");
    int first;
    if (!integerField(host, command, 3, 1, first))
        return 3;
    const Parameter *maskArray = nullptr;
    if (!mask.name.empty()) {
        maskArray = host.parameters.find(mask.name);
        if (!maskArray || maskArray->type != ParameterType::Array)
            return host.report(3, "*VGET: the mask array " + mask.name + " is no longer defined.");
    }
    std::vector<std::string> item{command.field(2), "", command.field(4), command.field(5)};
    double value;
    item[1] = std::to_string(std::max(first, 1));
    if (!geometryValue(host.geometry, item, value))
        return host.report(3, "*VGET: item " + upperCase(command.field(4)) + " of " + upperCase(command.field(2)) +
                                  " is not modelled by this host.");
    // The item's words once, not per element: a layout has a million areas.
    std::string itemWord = upperCase(item[2]), which = upperCase(item[3]);
    Parameter &out = *host.parameters.find(target.name);
    int i0 = target.indices[0], j = target.indices[1], k = target.indices[2];
    for (int i = i0; i <= out.rows; ++i) {
        if (maskArray) {
            int m = mask.indices[0] + (i - i0);
            if (m > maskArray->rows || maskArray->numbers[storageIndex(*maskArray, m, mask.indices[1], mask.indices[2])] == 0)
                continue;
        }
        long long number = static_cast<long long>(first) + (i - i0);
        value = 0;
        if (number >= 1 && number <= GeometryModel::kMaxNumber)
            entityValue(host.geometry, type, static_cast<int>(number), itemWord, which, value);
        out.numbers[storageIndex(out, i, j, k)] = value;
    }
    return 0;
}

const CommandEntry kCommands[] = {
    {"*VGET", vectorGet},
    {"*VMASK", vectorMask},
};

} // namespace

std::span<const CommandEntry> vectorCommands() { return kCommands; }

} // namespace velsim
