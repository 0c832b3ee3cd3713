// layer_names.cpp --
//
//	The host component names of a CIF layer.

#include "layer_names.h"

#include <cctype>

namespace cifimport {

// Tests whether a layer name can serve as a component name, and prefixes one that cannot.
bool validComponentName(const std::string &name)
{
    // The empty test must precede the read of name[0].
    if (name.empty() || name.size() > 32 || !std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

std::string layerGroupName(const std::string &layerName)
{
    // "5M" starts with a digit, so it becomes "G_5M".
    return validComponentName(layerName) ? layerName : "G_" + layerName;
}

}  // namespace cifimport
