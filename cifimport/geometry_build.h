// geometry_build.h --
//
//	Geometry construction: expands the symbol table into placed outlines
//	and circles per layer. The element builders share the placement and
//	layer bookkeeping declared here.

#ifndef CIFIMPORT_GEOMETRY_BUILD_H
#define CIFIMPORT_GEOMETRY_BUILD_H

#include <vector>

#include "cif_records.h"
#include "layer_geometry.h"

namespace cifimport {

// Expands topSymbol and everything it calls into the layer geometry list.
// False, after printing why, when the layout is refused whole (it would
// expand beyond the element limit); nothing is built then.
bool buildGeometry();

// Builds a symbol's elements and, through its calls, those of the symbols
// it calls, under the current placement. False, after printing why, when
// the expansion would exceed the element limit; nothing is built then.
bool instantiateSymbol(const CifSymbol &symbol);

// True when the layer geometry holds something to write: an outline with
// vertices or a circle, all of whose numbers are finite.
bool layoutHasGeometry();

// (sf * a) / b of the symbol that holds an element.
double elementScale(const CifSymbol &symbol);

// The layer geometry of an element's layer, created on first use; null
// (after printing the element's message) when the element has no layer.
enum class ElementKind { box, flash, wire, polygon };
LayerGeometry *layerGeometryOf(CifLayer *layer, ElementKind kind);

// Appends a new outline to a layer; it records whether the current
// placement mirrors.
Outline &appendOutline(LayerGeometry &geometry);

// Placement stack.
void pushPlacement(const Transform &t);
void popPlacement();
bool placementMirrors();   // the current placement has an odd number of mirrors
void placePoint(double x, double y, double &placedX, double &placedY);
void placeVertices(std::vector<OutlineVertex> &vertices);

void buildBox(const CifBox &box);
void buildFlash(const CifFlash &flash);
void buildPolygon(const CifPolygon &polygon);

} // namespace cifimport

#endif
