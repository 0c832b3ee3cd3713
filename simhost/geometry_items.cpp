// geometry_items.cpp --
//
//	The *get and cVelGetValue items of the simulated host's geometry:
//	counts and number ranges of a kind, and an entity's own values.

#include <charconv>
#include <string>

#include "geometry_model.h"
#include "text_util.h"

namespace velsim {

namespace {

// The whole text must be one integer: 12a fails because reading stops before its end, and a
// leading plus or blank fails too.
bool parseInt(const std::string &text, long long &value)
{
    const char *end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// generalValue --
//   NUM,MAX, NUM,MIN and COUNT look at every defined entity, selected or not,
//   so that whether a model holds geometry does not hang on the selection.
bool generalValue(const GeometryModel &model, EntityType type, bool volume,
                  const std::string &item, const std::string &which, double &value)
{
    // Volumes are answered with 0 instead of a failure, as the model has none.
    if (item == "COUNT") {
        value = volume ? 0 : static_cast<double>(model.count(type));
        return true;
    }
    if (item != "NUM")
        return false;
    if (which == "MAX" || which == "MAXD") {
        value = volume ? 0 : model.lastNumber(type);
        return true;
    }
    if (which == "MIN" || which == "MIND") {
        value = volume ? 0 : model.firstNumber(type);
        return true;
    }
    return false;
}

} // namespace

// False means that the item is not known for this kind. A missing entity is no failure: its
// coordinates, end keypoints and material read 0.
bool entityValue(const GeometryModel &model, EntityType type, int number, const std::string &item,
                 const std::string &which, double &value)
{
    static const char *const selectItems[] = {"KSEL", "LSEL", "ASEL"};
    // Indexed by the value of EntityType, so the order must be keypoint, line, area.
    if (item == selectItems[static_cast<int>(type)]) {
        value = model.isSelected(type, number) ? 1 : 0;
        return true;
    }
    if (type == EntityType::Keypoint && item == "LOC") {
        const Keypoint *k = model.findKeypoint(number);
        // The axis is checked even when the keypoint is missing, so a wrong axis fails in both
        // cases.
        if (which != "X" && which != "Y" && which != "Z")
            return false;
        value = !k ? 0 : which == "X" ? k->at.x : which == "Y" ? k->at.y : k->at.z;
        return true;
    }
    if (type == EntityType::Line && item == "KP" && (which == "1" || which == "2")) {
        const Curve *c = model.findCurve(number);
        value = !c ? 0 : which == "1" ? c->kp1 : c->kp2;
        return true;
    }
    if (type == EntityType::Area && item == "ATTR" && which == "MAT") {
        const Area *a = model.findArea(number);
        value = a ? a->material : 0;
        return true;
    }
    if (type == EntityType::Area && item == "AREA") {
        value = model.areaOf(number);
        return true;
    }
    return false;
}

bool geometryValue(const GeometryModel &model, const std::vector<std::string> &fields, double &value)
{
    EntityType type = EntityType::Area;
    bool volume = false;
    if (fields.size() < 3)
        return false;
    volume = equalsNoCase(fields[0], "VOLU");
    // For VOLU, type keeps its starting value Area, which has no effect because the volume flag is
    // tested first below.
    if (!volume && !entityKind(fields[0], type))
        return false;
    std::string item = upperCase(fields[2]);
    std::string which = fields.size() > 3 ? upperCase(fields[3]) : "";
    long long number = 0;
    if (!fields[1].empty() && !parseInt(fields[1], number))
        return false;
    // A blank number and an explicit 0 both ask about the kind as a whole, so area,0,num,max gives
    // the highest area number.
    if (number == 0)
        return generalValue(model, type, volume, item, which, value);
    // The range is checked while the number is still a long long, so the cast to int below cannot
    // lose digits.
    if (volume || number < 1 || number > GeometryModel::kMaxNumber)
        return false;
    return entityValue(model, type, static_cast<int>(number), item, which, value);
}

} // namespace velsim
