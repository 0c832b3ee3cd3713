// geometry_components.cpp --
//
//	Components and component groups of the simulated host's model: their
//	names, definitions, selection by name, and what a deletion takes out
//	of them.

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <utility>

#include "geometry_model.h"
#include "text_util.h"

namespace velsim {

// A name has 1 to 32 characters, starts with a letter or underscore and goes on with letters,
// digits and underscores: _A1 passes, 1A does not. A number can thus never pass as a name, which
// namedEntities relies on. The casts are needed because isalpha and isalnum are undefined for
// negative char values.
bool GeometryModel::validComponentName(const std::string &name)
{
    if (name.empty() || name.size() > 32)
        return false;
    unsigned char first = static_cast<unsigned char>(name[0]);
    if (!std::isalpha(first) && first != '_')
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// Stores the numbers selected at this moment; later selections do not change them. An existing
// component of the same name is replaced, but a group's name is refused, so a name is never in
// both maps.
bool GeometryModel::defineComponent(const std::string &name, EntityType type, std::string &error)
{
    std::string key = upperCase(name);
    if (groups_.count(key)) {
        error = "component group " + key + " already has that name";
        return false;
    }
    // forgetNumbers runs set_difference over this list, so selected must return the numbers in
    // ascending order.
    components_[key] = Component{key, type, selected(type)};
    return true;
}

// Members are kept by name, not by content, so redefining a component later also changes what its
// groups stand for.
bool GeometryModel::defineGroup(const std::string &name, const std::vector<std::string> &members,
                                std::string &error)
{
    std::string key = upperCase(name);
    if (components_.count(key)) {
        error = "component " + key + " already has that name";
        return false;
    }
    ComponentGroup group{key, {}};
    for (const std::string &member : members) {
        std::string m = upperCase(member);
        // A group may not name itself. Longer loops can still arise when a group is redefined, and
        // collectComponents copes with those. The group is stored only after all members pass, so
        // an error leaves an older definition intact.
        if (m == key || (!components_.count(m) && !groups_.count(m))) {
            error = "component " + m + " is not defined";
            return false;
        }
        group.members.push_back(m);
    }
    groups_[key] = group;
    return true;
}

// Null when the name is no component, also when it is a group. The pointer leads into the map and
// holds until that component is deleted.
const Component *GeometryModel::findComponent(const std::string &name) const
{
    auto it = components_.find(upperCase(name));
    return it == components_.end() ? nullptr : &it->second;
}

// collectComponents --
//   The components a name stands for: itself, or a group's members at any
//   depth (each group visited once, so groups naming each other end).
static void collectComponents(const std::map<std::string, Component> &components,
                              const std::map<std::string, ComponentGroup> &groups,
                              const std::string &key, std::set<std::string> &visited,
                              std::vector<const Component *> &found)
{
    // Also keeps a component from being collected twice: if G holds A and H, and H holds A, then A
    // is found once.
    if (!visited.insert(key).second)
        return;
    if (auto c = components.find(key); c != components.end()) {
        found.push_back(&c->second);
        return;
    }
    if (auto g = groups.find(key); g != groups.end())
        for (const std::string &member : g->second.members)
            collectComponents(components, groups, member, visited, found);
}

// An unknown name, or one with no component of the kind, gives an empty list. A number in several
// components appears once.
std::vector<int> GeometryModel::componentNumbers(const std::string &name, EntityType type) const
{
    std::set<std::string> visited;
    std::vector<const Component *> found;
    collectComponents(components_, groups_, upperCase(name), visited, found);
    std::vector<int> numbers;
    for (const Component *c : found)
        if (c->type == type)
            numbers.insert(numbers.end(), c->numbers.begin(), c->numbers.end());
    return sortedUnique(std::move(numbers));
}

bool GeometryModel::selectComponent(const std::string &name, SelectMode mode)
{
    std::string key = upperCase(name);
    // Checked first because an unknown name would otherwise look just like an empty group.
    if (!components_.count(key) && !groups_.count(key))
        return false;
    std::set<std::string> visited;
    std::vector<const Component *> found;
    collectComponents(components_, groups_, key, visited, found);
    // Only the kinds the component or group holds change.
    for (EntityType type : {EntityType::Keypoint, EntityType::Line, EntityType::Area}) {
        // Without this test, cmsel,s on a component of areas would also replace the selected lines
        // and keypoints by an empty list. It asks for a component of the kind, not for numbers, so
        // one emptied by deletions still counts.
        bool present = std::any_of(found.begin(), found.end(),
                                   [type](const Component *c) { return c->type == type; });
        if (present)
            select(type, mode, componentNumbers(key, type), false);
    }
    return true;
}

void GeometryModel::selectAllComponents(SelectMode mode)
{
    for (EntityType type : {EntityType::Keypoint, EntityType::Line, EntityType::Area}) {
        std::vector<const Component *> found;
        for (const auto &[key, c] : components_)
            if (c.type == type)
                found.push_back(&c);
        // One component of the kind (a layer's, millions long) is selected
        // by its own list; several by their lists joined.
        if (found.size() == 1) {
            select(type, mode, found[0]->numbers, false);
        } else if (!found.empty()) {
            // The joined list is not sorted and may repeat numbers, so select has to accept that.
            std::vector<int> numbers;
            for (const Component *c : found)
                numbers.insert(numbers.end(), c->numbers.begin(), c->numbers.end());
            select(type, mode, numbers, false);
        }
    }
}

bool GeometryModel::deleteComponent(const std::string &name)
{
    std::string key = upperCase(name);
    if (!components_.erase(key) && !groups_.erase(key))
        return false;
    // Groups drop the name too, so that a later component of that name does not slip back into
    // them. A group left without members stays defined.
    for (auto &[groupKey, group] : groups_)
        group.members.erase(std::remove(group.members.begin(), group.members.end(), key),
                            group.members.end());
    return true;
}

// Both lists must be ascending for set_difference: 1, 2, 3, 5 without 2, 5 leaves 1, 3. Components
// of other kinds are skipped because each kind has its own numbering. An emptied component stays
// defined.
void GeometryModel::forgetNumbers(EntityType type, const std::vector<int> &deleted)
{
    for (auto &[key, c] : components_) {
        if (c.type != type)
            continue;
        std::vector<int> kept;
        std::set_difference(c.numbers.begin(), c.numbers.end(), deleted.begin(), deleted.end(),
                            std::back_inserter(kept));
        c.numbers.swap(kept);
    }
}

} // namespace velsim
