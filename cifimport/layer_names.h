// layer_names.h --
//
//	The host component names of a CIF layer. Its areas, lines and
//	keypoints are the components a_N, l_N and k_N, which the host always
//	takes (they start with a letter); the group of the three is named N
//	itself, which the host refuses when N starts with a digit, as CIF
//	layer names may. Such a layer's group gets a name of its own.

#ifndef CIFIMPORT_LAYER_NAMES_H
#define CIFIMPORT_LAYER_NAMES_H

#include <cstddef>
#include <string>

namespace cifimport {

// The longest layer name the host's layer table (_ciflays, a character
// array) holds.
constexpr std::size_t kLayerTableNameLimit = 8;

// validComponentName --
//   True when the host takes the text as a component name: a letter, then
//   letters, digits or underscores, at most 32 characters.
bool validComponentName(const std::string &name);

// layerGroupName --
//   The name of the layer's component group: the layer name when the host
//   takes it, else "G_" and the layer name (a CIF layer name holds no
//   underscore, and the layer's own components begin with a_, l_ and
//   k_, so this names no other component).
std::string layerGroupName(const std::string &layerName);

}  // namespace cifimport

#endif
